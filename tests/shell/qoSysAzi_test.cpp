// The company data window: the list of trades, the pages, the change of business with its sets
// and safety copies, the logos.
#include <algorithm>

#include "archive/qoParDoc.h"
#include "archive/qoParInt.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFat.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "shell/Qor_Pgm.h"
#include "shell/qoSostFile.h"
#include "shell/qoSysAzi.h"
#include "shell/qoSysAziForm.h"
#include "support/GiroLegami.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// The two functions feed the trade picker: ElencoAttivita gives the 188 bare trades, and
// FiltraAttivita returns either the matching trades or the whole list under a heading row. Callers
// must therefore be ready for a first row that is not a trade.
TEST(SysAziElenco, SearchesListTheTradesHoldingTheTextWhateverTheCase) {
  EXPECT_EQ(ElencoAttivita().size(), 188u);
  EXPECT_EQ(FiltraAttivita("pell", false),
            (std::vector<std::string>{"Pelletterie", "Pellicce e pelli", "Pelliccerie"}));
  // The text is trimmed and its case ignored before matching: " PELLE " finds Pelletterie, while
  // "Pellicce e pelli" drops out because it holds "pelli" and not "pelle".
  EXPECT_EQ(FiltraAttivita(" PELLE ", false), std::vector<std::string>{"Pelletterie"});
  // A search with no match gives one placeholder row, not an empty vector, so a list box filled
  // from it still has a row 0.
  EXPECT_EQ(FiltraAttivita("zzz", false), std::vector<std::string>{"<Nessuna>"});
  const auto tutte = FiltraAttivita("  ", false);
  // 188 trades plus the heading make 189. The ASSERT stops the test here on a wrong size, before
  // tutte[0] and tutte[1] are read.
  ASSERT_EQ(tutte.size(), 189u);
  EXPECT_EQ(tutte[0], "< Scegliere il tipo di attività svolta >");
  EXPECT_EQ(tutte[1], "Abbigliamento");
  // The blank at the end belongs to the trade's name as listed, so comparisons against a name must
  // keep it.
  EXPECT_EQ(tutte.back(), "Vivaio ");
  // With true as second argument the text is ignored: the same "pell" that gave three rows now
  // gives all 189. This heading has blanks inside the brackets, unlike the "<Nessuna>" of a failed
  // search.
  EXPECT_EQ(FiltraAttivita("pell", true)[0], "< Nessuna >");
  EXPECT_EQ(FiltraAttivita("pell", true).size(), 189u);
}

// Gives each test a data folder with two old archive files and stored system parameters, and
// helpers that look at what a change of business leaves behind: the messages shown, the document
// parameters as stored and the safety folders. The old files hold distinct texts, so a test can
// tell from the bytes whether a file was replaced, put back or copied.
class SysAziTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    // The base goes first, because the lines after it build their paths on dati.
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    // A global raw pointer that the fixture owns. TearDown deletes it and sets it back to null, so
    // that no later test meets a dangling pointer.
    ArchArticoli = new RecArchivio;
    ArchArticoli->NOME_ARCH7 = "Articoli";
    WriteFileBytes(dati + "Articoli.A1R", "vecchi articoli");
    WriteFileBytes(dati + "Clienti.A1R", "vecchi clienti");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on parameters
    // that were not stored.
    ASSERT_TRUE(SalvaParametriSys());
  }
  void TearDown() override {
    delete ArchArticoli;
    ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }
  // A predefined set with the given files.
  void Set(const std::string& nome, std::initializer_list<std::pair<const char*, const char*>> file) {
    // The final slash is needed, since the file names are appended to the path as they are.
    const std::string c = dir + "ArchDef/" + nome + "/";
    ForceDirectories(c);
    for (auto [n, b] : file) WriteFileBytes(c + n, b);
  }
  // The texts of the question windows shown so far, in the order ModalDriver recorded them. An
  // empty result means that nothing was asked or reported.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  // The parameters of series A of a kind as stored.
  static RecParametriDocumento Parametri(int tipo) {
    // Kind and series must be set before the load, which fills the global ParametriDocumento for
    // the active document. The caller gets a copy, so a result kept from one kind survives the
    // loading of another; DocAttivo, however, stays on the kind asked for last.
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
    ImpostaBollettario(0);
    CaricaParametriTipo();
    return ParametriDocumento;
  }
  std::vector<std::string> CartelleSicurezza() const {
    std::vector<std::string> v;
    // Safety folders share ArchDef with the predefined sets and are told apart by a name made of
    // digits alone, so a set such as "Studio" is not counted.
    for (const TFileInfo& f : ListFolder(dir + "ArchDef/", "*", lfFolders))
      if (f.Name.find_first_not_of("0123456789") == std::string::npos) v.push_back(f.Name);
    return v;
  }
};

// Follows one change of business through everything it touches: document parameters, menus, the
// name of the articles archive, the files in the data folder and the copy of what was there
// before.
TEST_F(SysAziTest, AProfessionalStudioSetsQuotesAndInvoicesMenusAndTheStudioSet) {
  // Fornitori.A1R is in the set on purpose although the change does not take it: a set is not
  // copied wholesale, and the check below finds no such file among the data.
  Set("Studio", {{"Articoli.A1R", "servizi"}, {"Clienti.A1R", "studio"}, {"Fornitori.A1R", "non previsto"}});
  WriteFileBytes(dati + "SysPreA.dat", "vecchi preventivi");
  // Starts from 1 so that the 0 expected below can come from nothing but the change itself.
  ParametriSys.TaglieColoriFacilitato = 1;
  ASSERT_TRUE(ApplicaAttivita(atAltro, "Studi Professionali "));
  EXPECT_TRUE(StatoSysAzi.AttivitaCambiata);
  // Kept by value, because Parametri(1) further down reloads the same global record for invoices.
  const RecParametriDocumento pre = Parametri(4);
  EXPECT_EQ(pre.NomeDocumento, "Fattura Proforma");
  EXPECT_TRUE(pre.GestisciRitenuta);
  EXPECT_EQ(pre.Modulo1, "Ritenuta_Acc");
  EXPECT_EQ(pre.DatiTestataDoc[1].DidascaliaDato, "\"");
  EXPECT_DOUBLE_EQ(pre.IvaContributi, 22);
  EXPECT_TRUE(Parametri(1).GestisciRitenuta);
  EXPECT_EQ(OpzioniComuni.TitoloPreventivi, "F.Proforme");
  EXPECT_EQ(UltPgm.IconeMenu1, "NSSNNSNSSNSSSSS");
  EXPECT_EQ(UltPgm.IconeMenu2, "NSSNNSNNSSNSSSS");
  EXPECT_TRUE(MenuOrizzontale());
  EXPECT_FALSE(MenuVerticale());
  // The archive is renamed in the record in memory, while its file on disk is still called
  // Articoli.A1R.
  EXPECT_EQ(ArchArticoli->DAT.NomeFArchivio7, "Servizi");
  EXPECT_EQ(ParametriSys.TaglieColoriFacilitato, 0);
  EXPECT_EQ(ReadFileBytes(dati + "Articoli.A1R"), "servizi");
  EXPECT_EQ(ReadFileBytes(dati + "Clienti.A1R"), "studio");
  EXPECT_FALSE(FileExists(dati + "Fornitori.A1R"));
  // The replaced files and the old parameters are in the safety folder.
  const auto sicurezza = CartelleSicurezza();
  // One folder takes both the replaced archives and the old parameter file. The ASSERT also guards
  // sicurezza[0] just below.
  ASSERT_EQ(sicurezza.size(), 1u);
  const std::string s = dir + "ArchDef/" + sicurezza[0] + "/";
  EXPECT_EQ(sicurezza[0].size(), 14u);
  EXPECT_EQ(ReadFileBytes(s + "Articoli.A1R"), "vecchi articoli");
  EXPECT_EQ(ReadFileBytes(s + "Clienti.A1R"), "vecchi clienti");
  EXPECT_EQ(ReadFileBytes(s + "SysPreA.dat"), "vecchi preventivi");
  // The working folder used during the replacement must be gone after a success, just as after a
  // failure.
  EXPECT_FALSE(DirectoryExists(dati + "~Sostituzione.tmp"));
}

// Runs the changes one after the other on the same parameters, so a setting switched on by one row
// has to be switched off again by a later row that does not want it.
TEST_F(SysAziTest, EachKindOrTradeSetsItsOwnSettings) {
  // One change of business with the values expected after it; lotti and filconad are the batch
  // flag of the invoices and the Conad export flag.
  struct Caso {
    TipoAttivita tipo;
    const char* mestiere;
    int taglie;
    bool lotti, filconad;
    const char* spese;
  };
  // With atAltro the trade's name decides: Ristorante ends with the same settings as atLotti,
  // Calzature as atTaglieColori, and the GDO supplier as atFilconad.
  const Caso casi[] = {
      {atAltro, "Ristorante", 0, true, false, ""},
      {atAltro, "Calzature", 2, false, false, ""},
      {atTaglieColori, "", 2, false, false, ""},
      {atLotti, "", 0, true, false, ""},
      {atFilconad, "", 0, false, true, ""},
      {atAltro, "Azienda Fornitrice Grande Distribuzione Organizzata (GDO)", 0, false, true, ""},
      {atConai, "", 0, false, false, "Trasporto|CONAI|Bolli|Ritenuta Acc.|Esenz.|"},
      {atConcessionaria, "", 0, false, false, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.mestiere[0] ? c.mestiere : std::to_string(c.tipo));
    // 1 is neither of the expected results, 0 and 2, so a change that forgot to write the field
    // would show up in each row.
    ParametriSys.TaglieColoriFacilitato = 1;
    // Emptied for each row, otherwise the names written by the atConai row would still be there
    // when atConcessionaria expects none.
    ParametriMulti.NomiSpeseVendite.clear();
    ASSERT_TRUE(ApplicaAttivita(c.tipo, c.mestiere));
    EXPECT_EQ(ParametriSys.TaglieColoriFacilitato, c.taglie);
    // Delivery notes are reset only by a change to batches.
    if (c.lotti) EXPECT_TRUE(Parametri(2).GestisciLotto);
    // Invoices follow the batch flag both ways: Ristorante turns it on and Calzature, the next
    // row, must find it off again.
    EXPECT_EQ(Parametri(1).GestisciLotto, c.lotti);
    EXPECT_FALSE(Parametri(4).GestisciRitenuta);
    // The loop does not clear this flag. The atConai row comes right after two rows that set it,
    // so its false proves that the change itself resets it.
    EXPECT_EQ(ParametriSys.EsportazioneConadOk, c.filconad);
    EXPECT_EQ(ParametriMulti.NomiSpeseVendite, c.spese);
    EXPECT_EQ(OpzioniComuni.TitoloPreventivi, "Preventivi");
    EXPECT_EQ(UltPgm.IconeMenu1, "SSSSSSSSSSSSSSSS");
  }
}

TEST_F(SysAziTest, AHeadingLineInTheTradeListChangesNothing) {
  // The placeholder row of a failed search can reach this call as if it were a trade. The result
  // is still true, so whether the business changed must be read from AttivitaCambiata and not from
  // the return value.
  ASSERT_TRUE(ApplicaAttivita(atAltro, "<Nessuna>"));
  EXPECT_FALSE(StatoSysAzi.AttivitaCambiata);
  EXPECT_TRUE(CartelleSicurezza().empty());
}

TEST_F(SysAziTest, AReplacementThatFailsHalfwayPutsBackTheOldFiles) {
  const std::string origine = dir + "set/", sicurezza = dir + "sic/";
  ForceDirectories(origine);
  WriteFileBytes(origine + "Articoli.A1R", "nuovi");
  // This file has no old counterpart in the data folder, so undoing the replacement means removing
  // it, not restoring something.
  WriteFileBytes(origine + "Articoli.A1K", "struttura");
  // A folder where a file must go makes the second rename fail.
  ForceDirectories(dati + "Articoli.zzz");
  WriteFileBytes(origine + "Articoli.zzz", "blocca");
  EXPECT_FALSE(SostituisciFileCartella(origine, dati, "Articoli.*", sicurezza));
  EXPECT_EQ(ReadFileBytes(dati + "Articoli.A1R"), "vecchi articoli");
  EXPECT_FALSE(FileExists(dati + "Articoli.A1K"));
  // The safety copy outlives the rollback: the old articles are then both in the data folder and
  // in the safety folder.
  EXPECT_EQ(ReadFileBytes(sicurezza + "Articoli.A1R"), "vecchi articoli");
  EXPECT_FALSE(DirectoryExists(dati + "~Sostituzione.tmp"));
}

TEST_F(SysAziTest, NothingIsReplacedWithoutAWholeSafetyCopy) {
  const std::string origine = dir + "set/";
  ForceDirectories(origine);
  WriteFileBytes(origine + "Articoli.A1R", "nuovi");
  // The safety folder cannot be made: a file stands where it should be.
  WriteFileBytes(dir + "sic", "file");
  // The copy comes before the replacement and its failure ends the call, so the old file is still
  // in place.
  EXPECT_FALSE(SostituisciFileCartella(origine, dati, "Articoli.*", dir + "sic/"));
  EXPECT_EQ(ReadFileBytes(dati + "Articoli.A1R"), "vecchi articoli");
  // A missing set replaces nothing, the safety copy is made all the same.
  EXPECT_TRUE(SostituisciFileCartella(dir + "manca/", dati, "*.A1R", dir + "sic2/"));
  // What gets copied depends on the files in the data folder that match the pattern, not on the
  // set: Clienti.A1R is saved although the set does not exist.
  EXPECT_EQ(ReadFileBytes(dir + "sic2/Clienti.A1R"), "vecchi clienti");
  EXPECT_EQ(ReadFileBytes(dati + "Clienti.A1R"), "vecchi clienti");
}

// ------------------------------------------------------------------ the window

TEST_F(SysAziTest, PagesGoForwardAndBackSkippingAHiddenActivityPage) {
  TFormSysAzi f;
  // The pages in their order, which is also the index of the Avanti and Indietro buttons. Five
  // pages make four steps, hence the bounds of the two loops.
  TTabSheet* ordine[] = {&f.TabSheet_Dati, &f.TabSheet_Att, &f.TabSheet_Par, &f.TabSheet_Logo, &f.TabSheet_Menu};
  f.AttivitaConsentita = true;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.PaginaSeguente(ordine[i]), ordine[i + 1]);
  for (int i = 4; i > 0; --i) EXPECT_EQ(f.PaginaPrecedente(ordine[i]), ordine[i - 1]);
  f.AttivitaConsentita = false;
  // With the activity page not allowed, Dati and Par become neighbours in both directions.
  EXPECT_EQ(f.PaginaSeguente(&f.TabSheet_Dati), &f.TabSheet_Par);
  EXPECT_EQ(f.PaginaPrecedente(&f.TabSheet_Par), &f.TabSheet_Dati);
  // The last page has no way forward and the first no way back.
  EXPECT_FALSE(f.Avanti[4].Visible);
  EXPECT_FALSE(f.Indietro[0].Visible);
  EXPECT_EQ(f.Avanti[0].Caption, "&Avanti");
  EXPECT_EQ(f.Indietro[1].Caption, "&Indietro");
}

// Every setting control, changed, goes into the parameters and the common options and comes back
// in a new window; and every row of the two binding tables is needed for that.
TEST_F(SysAziTest, OgniControlloFaIlGiroDeiParametri) {
  // Both counts are filled in by the calls below, which return the tables as plain pointers
  // without a length.
  size_t nSys = 0, nOpz = 0;
  const auto* sys = TFormSysAzi::LegamiSys(nSys);
  const auto* opz = TFormSysAzi::LegamiOpzioni(nOpz);
  const int righe = static_cast<int>(nSys + nOpz);
  // -1: both tables whole; k: without row k (the rows of the parameters first).
  for (int tolta = -1; tolta < righe; ++tolta) {
    SCOPED_TRACE(tolta);
    // Each round changes the global parameters and options, so they are saved here and put back at
    // the end; every round then starts from the same values.
    const RecParametriSys sysPrima = ParametriSys;
    const RecOpzioniComuni opzPrima = OpzioniComuni;
    // The first window is the one whose controls are changed and saved, the second is filled from
    // the stored result and compared with it.
    TFormSysAzi a, b;
    a.RiempiControlli();
    // What is not a stored setting: the choice of business, the search, the notes, the menus (kept
    // by their own functions).
    std::set<const TControl*> escluse = {&a.CheckBox_Aiuto, &a.CheckBox_Scegli, &a.Edit_Cerca,
                                         &a.ListBox_Attivita, &a.CheckBox_Oriz, &a.CheckBox_Vert};
    for (const TControl& r : a.RadioAttivita) escluse.insert(&r);
    const auto persi = qortest::ControlliPersi(
        a, b,
        [&] {
          // One index runs over both tables. With 3 rows in the first table, for example, tolta =
          // 4 leaves out row 1 of the second. At -1 no index matches and every row is copied.
          for (int j = 0; j < static_cast<int>(nSys); ++j)
            if (j != tolta) sys[j].Copia(a, ParametriSys);
          for (int j = 0; j < static_cast<int>(nOpz); ++j)
            if (j + static_cast<int>(nSys) != tolta) opz[j].Copia(a, OpzioniComuni);
        },
        [&] { b.RiempiControlli(); }, escluse);
    // Whole tables must lose no control, and each missing row must lose at least one. A row that
    // duplicates another or binds nothing therefore fails the test as well.
    if (tolta < 0)
      EXPECT_EQ(persi, std::vector<std::string>{});
    else
      EXPECT_FALSE(persi.empty());
    ParametriSys = sysPrima;
    OpzioniComuni = opzPrima;
  }
}

TEST_F(SysAziTest, TheFirstRunOpensOnDataWithScegliTickedAndAppliesAChosenTradeAtOnce) {
  OpzioniComuni.DatiIntestatario[0] = "Ditta";
  // The script has to be registered before the window is opened, because ApriDatiAttivita returns
  // once the window is closed.
  qortest::Script<TFormSysAzi>([](TFormSysAzi& f) {
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Dati);
    EXPECT_TRUE(f.TabSheet_Att.TabVisible);
    EXPECT_TRUE(f.CheckBox_Scegli.Checked);
    EXPECT_TRUE(f.RadioAttivita[atNessuna].Checked);
    EXPECT_EQ(f.EditRiga[0].Text(), "Ditta");
    f.EditRiga[1].Text = "Via Roma 1";
    f.Avanti[0].Click();
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Att);
    f.RadioAttivita[atAltro].Checked = true;
    EXPECT_TRUE(f.GroupBox_Altro.Visible);
    // Typing refilters the list at once. The script selects no row, yet OK applies Ristorante, so
    // the first match counts as the chosen trade.
    f.Edit_Cerca.Text = "ristor";
    EXPECT_EQ(f.ListBox_Attivita.Items[0], "Ristorante");
    f.BitBtn_Ok.Click();
  });
  ApriDatiAttivita(true, false);
  EXPECT_TRUE(Messaggi().empty());  // no confirmation on the first run
  EXPECT_TRUE(StatoSysAzi.AttivitaCambiata);
  EXPECT_TRUE(Parametri(2).GestisciLotto);
  EXPECT_EQ(OpzioniComuni.DatiIntestatario[1], "Via Roma 1");
  // Reads the owner's data again from storage, to show that the address was saved and not just
  // left in memory.
  CaricaDatiIntestatario();
  EXPECT_EQ(OpzioniComuni.DatiIntestatario[1], "Via Roma 1");
}

// Two ways to leave the business alone: answering No to the question, or choosing no kind at all,
// where no answer is prepared. The other settings of the window must be saved in both.
TEST_F(SysAziTest, NoToTheConfirmationOrNessunaSavesTheRestWithoutChangingTheBusiness) {
  // Outside the first run the activity page depends on the reserved commands.
  OpzioniComuni.ComandiRiservati = true;
  for (int tipo : {static_cast<int>(atTaglieColori), static_cast<int>(atNessuna)}) {
    qortest::Script<TFormSysAzi>([tipo](TFormSysAzi& f) {
      f.RadioAttivita[tipo].Checked = true;
      f.RadioGroup_Prezzi.ItemIndex = 0;
      f.BitBtn_Ok.Click();
    });
    if (tipo != atNessuna) ModalDriver::Script("TFormDomand", [](TForm& f) { f.ModalResult = mrNo; });
    // Stored with the opposite of what the window will choose, then reloaded after it closes, so
    // the checks see what was written to disk.
    ParametriSys.PrezziIvaCompresaOk = false;
    ParametriSys.TaglieColoriFacilitato = 1;
    SalvaParametriSys();
    ApriDatiAttivita(false, false);
    EXPECT_FALSE(StatoSysAzi.AttivitaCambiata) << tipo;
    CaricaParametriSys();
    EXPECT_TRUE(ParametriSys.PrezziIvaCompresaOk) << tipo;
    // Still 1: a change to atTaglieColori that went through would have made it 2.
    EXPECT_EQ(ParametriSys.TaglieColoriFacilitato, 1) << tipo;
    EXPECT_TRUE(CartelleSicurezza().empty());
  }
}

TEST_F(SysAziTest, OnlyTheActivityPageAloneAndNothingOnASecondStationsFirstRun) {
  // Without the reserved commands the page may not show: nothing opens.
  ApriDatiAttivita(false, true);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormSysAzi").empty());
  Rete.MultiUtenteOk = true;
  Rete.PrimaPostazioneOk = false;
  ApriDatiAttivita(true, false);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormSysAzi").empty());
  // With multi-user mode off, the station flag left false no longer keeps the window from opening.
  Rete.MultiUtenteOk = false;
  qortest::Script<TFormSysAzi>([](TFormSysAzi& f) {
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Att);
    EXPECT_FALSE(f.TabSheet_Dati.TabVisible);
    EXPECT_FALSE(f.TabSheet_Menu.TabVisible);
    // The activity page stands alone here, so both of its navigation buttons are hidden.
    EXPECT_FALSE(f.Avanti[1].Visible);
    EXPECT_FALSE(f.Indietro[1].Visible);
  });
  ApriDatiAttivita(true, true);
  EXPECT_EQ(ModalDriver::ShownOf("TFormSysAzi").size(), 1u);
}

TEST_F(SysAziTest, LogosAreReadPastedClearedAndSavedKeepingTheOldOne) {
  // The widths tell the pictures apart throughout: 10 is the old logo, 4 the one read from a file,
  // 7 the pasted one.
  TBitmap vecchio(10, 6);
  vecchio.SaveToBmpFile(dati + "Logo1.bmp");
  const std::string letto = dir + "mio.jpg";
  TBitmap(4, 3).SaveToBmpFile(dir + "mio.bmp");
  // The chosen .jpg is not a picture at all. The width of 4 seen after reading comes from mio.bmp,
  // the bitmap of the same name beside it.
  WriteFileBytes(letto, "non letto");
  ModalDriver::ScriptDialog("TOpenDialog", [letto](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = letto;
    return true;
  });
  qortest::Script<TFormSysAzi>([](TFormSysAzi& f) {
    EXPECT_EQ(f.ImageLogo[0].Picture->Width(), 10);
    f.ButtonLeggi[0].Click();
    EXPECT_EQ(f.ImageLogo[0].Picture->Width(), 4);
    // Text on the clipboard is refused with the single message checked below, and the second logo
    // stays without a name.
    Clipboard().SetAsText("testo");
    f.ButtonIncolla[1].Click();
    EXPECT_TRUE(f.NomeLogo[1].empty());
    // Clearing paints the picture white but keeps its size, so the logo saved later is still 4
    // wide.
    f.ButtonNessuno[0].Click();
    EXPECT_EQ(f.ImageLogo[0].Picture->Width(), 4);
    EXPECT_EQ(f.ImageLogo[0].Picture->Bitmap().GetPixel(1, 1), clWhite);
    Clipboard().SetAsBitmap(TBitmap(7, 7));
    f.ButtonIncolla[1].Click();
    f.BitBtn_Ok.Click();
  });
  ApriDatiAttivita(false, false);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Attenzione: L’immagine contenuta negli appunti non è compatibile"});
  // Saving moves the former logo to the "sav" name before writing the new one. The second logo had
  // no file before, so no "sav" file appears for it.
  TBitmap b;
  b.LoadFromFile(dati + "Logo1sav.bmp");
  EXPECT_EQ(b.Width(), 10);
  b.LoadFromFile(dati + "Logo1.bmp");
  EXPECT_EQ(b.Width(), 4);
  b.LoadFromFile(dati + "Logo1-f.bmp");
  EXPECT_EQ(b.Width(), 7);
  EXPECT_FALSE(FileExists(dati + "Logo1-fsav.bmp"));
}

}  // namespace
