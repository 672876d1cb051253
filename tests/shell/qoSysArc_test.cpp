// The window "Parametri Archivio": every option into its control and back, the field lists, the
// visibility rules, the default page names, and the opening with its saving, cancelling, rights,
// help pages and commands.
#include <filesystem>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUlt.h"
#include "archive/qoServLett.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFatStampa.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoSysArc.h"
#include "shell/qoSysArcForm.h"
#include "shell/qoinizia.h"
#include "support/GiroLegami.h"
#include "support/TestEnv.h"
#include "ArchiviSpediti.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace qoSysArc_test {
namespace {

// An archive of n fields held in memory: field 7 is "Codice", the others "Campo " + number.
std::unique_ptr<RecArchivio> ArchivioCampi(Tarchivio tipo, int n) {
  auto a = std::make_unique<RecArchivio>();
  a->TipoArc7 = tipo;
  a->NOME_ARCH7 = "PROVA";
  a->Arita = n;
  for (int i = 1; i <= n; ++i) {
    // Fields are numbered from 1 and element 0 is not filled, so the index is the field number
    // itself.
    INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(i)];
    c.NomeCampo = i == 7 ? "Codice" : "Campo " + std::to_string(i);
    // One character each, at position i, so the fields lie side by side without overlapping.
    c.InizioCampo = i;
    c.LunghCampo = 1;
  }
  // Follows the kind here, but the window can change it for a fourth archive, as the tests on
  // APersonale78 do.
  a->DAT.TipoArchArticoliOk = tipo == AArticoli78;
  return a;
}

// The window on an archive, filled as the opening fills it, not shown.
struct Finestra {
  // The order matters: both filling calls work on the archive, and a list must have its items
  // before a control can select one. The archive is not owned and must outlive the window.
  explicit Finestra(RecArchivio* a) {
    f.Archivio = a;
    f.RiempiListeCampi();
    f.RiempiControlli();
  }
  TFormSysArc f;
};

std::vector<std::string> Messaggi() {
  std::vector<std::string> t;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
  return t;
}

// ------------------------------------------------------------------ controls and options

class SysArcControlliTest : public qortest::QorTest {};

// Every option control, changed, goes into the options and comes back in a new window; and every
// row of the binding table is needed for that (the table without any one row loses a control).
TEST_F(SysArcControlliTest, OgniControlloFaIlGiroDelleOpzioni) {
  // Both kinds are run because items and clients show different boxes.
  for (Tarchivio tipo : {AArticoli78, AClienti7}) {
    SCOPED_TRACE(tipo);
    auto arc = ArchivioCampi(tipo, 12);
    // Without the quick-search field its controls are hidden and could not make the round trip.
    arc->DAT.EsisteCampoRicercaRapidaOk = true;
    size_t n = 0;
    // Legami hands back the table and puts its number of rows into n.
    const auto* legami = TFormSysArc::Legami(n);
    // -1: the whole table; k: the table without row k.
    for (int tolta = -1; tolta < static_cast<int>(n); ++tolta) {
      SCOPED_TRACE(tolta);
      // Each round changes the options; the copy is put back at its end so that every row is
      // judged from the same start.
      const REC_DATILOC prima = arc->DAT;
      Finestra a(arc.get()), b(arc.get());
      // This row feeds a caption that the user cannot change, so leaving it out would lose no
      // control. The round is skipped before the copying step runs, so there is nothing to put
      // back.
      if (tolta >= 0 && &legami[tolta].Controllo(a.f) == &a.f.StaticText1) continue;  // shown only
      // Changes the controls of the first window, stores them with the first function, refills the
      // second window with the other, and names the controls whose value did not arrive.
      // CheckBox27 is exempt: it switches the notes panel for the run and is no option of the
      // archive.
      const auto persi = qortest::ControlliPersi(
          a.f, b.f,
          [&] {
            // Copies row by row instead of calling CopiaControlli, since that is what allows a
            // single row to be left out.
            for (size_t j = 0; j < n; ++j)
              if (static_cast<int>(j) != tolta) legami[j].Copia(a.f, arc->DAT);
          },
          [&] { b.f.RiempiControlli(); }, {&a.f.CheckBox27});
      // The full table must lose nothing, and a table short of one row must lose something: a row
      // that can be removed unnoticed fails here.
      if (tolta < 0)
        EXPECT_EQ(persi, std::vector<std::string>{});
      else
        EXPECT_FALSE(persi.empty());
      arc->DAT = prima;
    }
  }
}

// Each option shows in its control; what the controls then say goes back into the options.
TEST_F(SysArcControlliTest, EveryControlTakesItsOptionAndGivesItBackOnOk) {
  // 130 fields leave room for numbers up to 120, three digits long; this kind of archive can act
  // both as items and as clients, so both radio buttons can be tried.
  auto a = ArchivioCampi(APersonale78, 130);
  a->DAT.EsisteCampoRicercaRapidaOk = true;
  REC_DATILOC& d = a->DAT;

  // Each pair joins an option to its control through pointers to members. The same tables write
  // the options, check the display and read the values back, so a new option needs one more row
  // and no new code.
  const std::pair<bool REC_DATILOC::*, TCheckBox TFormSysArc::*> caselle[] = {
      {&REC_DATILOC::ContrDuplInserOk, &TFormSysArc::CheckBox1},
      {&REC_DATILOC::ContrDuplFinalOk, &TFormSysArc::CheckBox2},
      {&REC_DATILOC::InserCodAutoOk, &TFormSysArc::CheckBox3},
      {&REC_DATILOC::InsCodBarAutoOk, &TFormSysArc::CheckBox9},
      {&REC_DATILOC::ControllarePivaOk, &TFormSysArc::CheckBox4},
      {&REC_DATILOC::ControllareCFisOk, &TFormSysArc::CheckBox5},
      {&REC_DATILOC::AggiornareCapOk, &TFormSysArc::CheckBox6},
      {&REC_DATILOC::ORDINA_CRESCENTE_OK, &TFormSysArc::CheckBox7},
      {&REC_DATILOC::GestNomiPagInsAnagOk, &TFormSysArc::CheckBox_pg},
      {&REC_DATILOC::RicercaInversaOk, &TFormSysArc::CheckBox8},
      {&REC_DATILOC::GestScadenzaOk, &TFormSysArc::CheckBox_Scad},
      {&REC_DATILOC::GestFotoOk, &TFormSysArc::CheckBox11},
      {&REC_DATILOC::GestColoreOk, &TFormSysArc::CheckBox_Colr},
      {&REC_DATILOC::VisCommTabAnaOk, &TFormSysArc::CheckBox_VsCm},
      {&REC_DATILOC::GestCartInCampoOk, &TFormSysArc::CheckBox_cart},
      {&REC_DATILOC::RicSoloLettNumAttOk, &TFormSysArc::CheckBox_RicA1},
      {&REC_DATILOC::GestireRicercaRapidaOk, &TFormSysArc::CheckBox10},
      {&REC_DATILOC::ChiediTabRicRapidaOk, &TFormSysArc::CheckBox12},
      {&REC_DATILOC::SegnErrIndEmailOk, &TFormSysArc::CheckBox_Email}};
  const std::pair<int32_t REC_DATILOC::*, TSpinEdit TFormSysArc::*> numeri[] = {
      {&REC_DATILOC::LUNG_CODICE_AUT, &TFormSysArc::SpinEdit1}, {&REC_DATILOC::NumCodFornit, &TFormSysArc::SpinEdit4},
      {&REC_DATILOC::PasCodFornit, &TFormSysArc::SpinEdit5},    {&REC_DATILOC::NumDescrDoc, &TFormSysArc::SpinEdit6},
      {&REC_DATILOC::NumMagazzini, &TFormSysArc::SpinEdit7},    {&REC_DATILOC::NumElemRicerca, &TFormSysArc::SpinEdit2},
      {&REC_DATILOC::ggAvvisoScadenza, &TFormSysArc::SpinEdit3}};
  // These options hold a field number from 1, while a list counts from 0: the checks below add or
  // take away 1.
  const std::pair<int32_t REC_DATILOC::*, TComboBox TFormSysArc::*> liste[] = {
      {&REC_DATILOC::CAMPO_EL_CONTR, &TFormSysArc::ComboBox1},  {&REC_DATILOC::NUMC_CODICE_AUT, &TFormSysArc::ComboBox2},
      {&REC_DATILOC::N1CAMPO_ORDINA, &TFormSysArc::ComboBox3},  {&REC_DATILOC::N2CAMPO_ORDINA, &TFormSysArc::ComboBox4},
      {&REC_DATILOC::NumCCodBarAuto, &TFormSysArc::ComboBox5}};
  // Here the option is the item index itself, with no shift.
  const std::pair<int32_t REC_DATILOC::*, TRadioGroup TFormSysArc::*> gruppi[] = {
      {&REC_DATILOC::TP_ORDINA_AUTO, &TFormSysArc::RadioGroup1}, {&REC_DATILOC::TpVisMessNote, &TFormSysArc::RadioGroup2}};
  const std::pair<std::string REC_DATILOC::*, TEdit TFormSysArc::*> testi[] = {
      {&REC_DATILOC::NomeFArchivio7, &TFormSysArc::Edit2}, {&REC_DATILOC::NomeElementoArchivio7, &TFormSysArc::Edit4}};

  // Two sets of values: the first into the options, the second typed into the controls.
  for (int giro = 0; giro < 2; ++giro) {
    SCOPED_TRACE(giro);
    const bool si = giro == 0;
    for (auto [campo, casella] : caselle) d.*campo = si;
    d.TipoArchArticoliOk = si;
    int k = 0;
    // Different values along the table, 3 to 9 in the first round and 13 to 19 in the second, so
    // two controls swapped by mistake would show.
    for (auto [campo, spin] : numeri) d.*campo = 3 + k++ + 10 * giro;
    k = 0;
    // Counts down from 120 to 116 in the first round and up from 2 to 6 in the second, again with
    // no two alike.
    for (auto [campo, lista] : liste) d.*campo = giro == 0 ? 120 - k++ : 2 + k++;
    for (auto [campo, gruppo] : gruppi) d.*campo = 1 - giro;
    for (auto [campo, edit] : testi) d.*campo = "Nome " + std::to_string(giro);
    for (int p = 1; p <= 5; ++p) {
      d.NomiPagInsAnag[static_cast<size_t>(p)] = "Scheda " + std::to_string(p + giro);
      // The visible pages alternate: 2 and 4 in the first round; 1, 3 and 5 in the second.
      d.VisPagInsAnagOk[static_cast<size_t>(p)] = (p + giro) % 2 == 0;
    }
    d.UltimoCodBar = giro == 0 ? 21000123 : 0;
    d.StrRicercaRapida = "AB";
    d.NomeFEtichette = "Etich" + std::to_string(giro);
    // The first round tests only options into controls and ends with "continue"; the second tests
    // only the way back.
    if (giro == 0) {
      // The options into the controls.
      Finestra w(a.get());
      TFormSysArc& f = w.f;
      for (auto [campo, casella] : caselle) EXPECT_EQ((f.*casella).Checked, d.*campo) << (f.*casella).Caption;
      EXPECT_TRUE(f.RadioButton1.Checked);
      EXPECT_FALSE(f.RadioButton2.Checked);
      for (auto [campo, spin] : numeri) EXPECT_EQ((f.*spin).Value, d.*campo) << (f.*spin).Tag;
      for (auto [campo, lista] : liste) EXPECT_EQ((f.*lista).ItemIndex + 1, d.*campo) << (f.*lista).Tag;
      for (auto [campo, gruppo] : gruppi) EXPECT_EQ((f.*gruppo).ItemIndex, d.*campo);
      for (auto [campo, edit] : testi) EXPECT_EQ((f.*edit).Text, d.*campo);
      for (int p = 1; p <= 5; ++p) {
        // The pages count from 1 in the options and from 0 in the window's arrays.
        EXPECT_EQ(f.Edit_pg[static_cast<size_t>(p - 1)].Text, d.NomiPagInsAnag[static_cast<size_t>(p)]);
        EXPECT_EQ(f.CheckBox_pgN[static_cast<size_t>(p - 1)].Checked, d.VisPagInsAnagOk[static_cast<size_t>(p)]);
      }
      EXPECT_EQ(f.Edit1.Text, "21000123");
      EXPECT_EQ(f.Edit3.Text, "PROVA");
      EXPECT_EQ(f.Edit5.Text, "AB");
      EXPECT_EQ(f.StaticText1.Caption, "Etich0");
      // A list item is the field number, two spaces and the field name; the first list was given
      // field 120.
      EXPECT_EQ(f.ComboBox1.Text, "120  Campo 120");
      continue;
    }
    // The second set typed into a window showing the first: OK gives it back.
    REC_DATILOC atteso = d;
    // The options go back to the first set before the window is filled, so it opens on the old
    // values. What is found in them after CopiaControlli can then only have come from the
    // controls, not from the set prepared above.
    for (auto [campo, casella] : caselle) d.*campo = true;
    d.TipoArchArticoliOk = true;
    k = 0;
    for (auto [campo, spin] : numeri) d.*campo = 3 + k++;
    k = 0;
    for (auto [campo, lista] : liste) d.*campo = 120 - k++;
    for (auto [campo, gruppo] : gruppi) d.*campo = 1;
    Finestra w(a.get());
    TFormSysArc& f = w.f;
    for (auto [campo, casella] : caselle) (f.*casella).Checked = atteso.*campo;
    // The button for the client type: it must turn TipoArchArticoliOk, true a moment ago, to
    // false.
    f.RadioButton2.Checked = true;
    for (auto [campo, spin] : numeri) (f.*spin).Value = atteso.*campo;
    for (auto [campo, lista] : liste) (f.*lista).ItemIndex = atteso.*campo - 1;
    for (auto [campo, gruppo] : gruppi) (f.*gruppo).ItemIndex = atteso.*campo;
    for (auto [campo, edit] : testi) (f.*edit).Text = atteso.*campo;
    for (int p = 1; p <= 5; ++p) {
      f.Edit_pg[static_cast<size_t>(p - 1)].Text = atteso.NomiPagInsAnag[static_cast<size_t>(p)];
      f.CheckBox_pgN[static_cast<size_t>(p - 1)].Checked = atteso.VisPagInsAnagOk[static_cast<size_t>(p)];
    }
    // An empty barcode counts as 0 and not as a wrong number: the last line of the test expects no
    // message.
    f.Edit1.Text = "";
    // Spaces at both ends are typed on purpose; the stored text must be "XY".
    f.Edit5.Text = "  XY ";
    f.CopiaControlli();
    for (auto [campo, casella] : caselle) EXPECT_EQ(d.*campo, atteso.*campo) << (f.*casella).Caption;
    for (auto [campo, spin] : numeri) EXPECT_EQ(d.*campo, atteso.*campo) << (f.*spin).Tag;
    for (auto [campo, lista] : liste) EXPECT_EQ(d.*campo, atteso.*campo) << (f.*lista).Tag;
    for (auto [campo, gruppo] : gruppi) EXPECT_EQ(d.*campo, atteso.*campo);
    for (auto [campo, edit] : testi) EXPECT_EQ(d.*campo, atteso.*campo);
    EXPECT_EQ(d.NomiPagInsAnag, atteso.NomiPagInsAnag);
    EXPECT_EQ(d.VisPagInsAnagOk, atteso.VisPagInsAnagOk);
    EXPECT_FALSE(d.TipoArchArticoliOk);
    EXPECT_EQ(d.UltimoCodBar, 0);
    EXPECT_EQ(d.StrRicercaRapida, "XY");
    // The quick search is on only where the archive has its field.
    EXPECT_FALSE(d.GestRicercaRapidaOk);
  }
  // Neither filling nor storing may ask or report anything with valid values.
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(SysArcControlliTest, FieldListsShowNumberAndNameAndStoreTheNumber) {
  auto a = ArchivioCampi(AClienti7, 130);
  // An ordinary field number, to be compared with the two out-of-range ones that follow.
  a->DAT.CAMPO_EL_CONTR = 7;
  a->DAT.NUMC_CODICE_AUT = 0;    // not a field: the first item, stored as 1
  a->DAT.N1CAMPO_ORDINA = 131;   // beyond the last field, likewise
  Finestra w(a.get());
  TFormSysArc& f = w.f;
  ASSERT_EQ(f.ComboBox3.Items.Count(), 130);
  // Numbers below 10 are padded to two digits, "07", while 120 keeps its three.
  EXPECT_EQ(f.ComboBox1.Text, "07  Codice");
  EXPECT_EQ(f.ComboBox2.Text, "01  Campo 1");
  EXPECT_EQ(f.ComboBox3.Text, "01  Campo 1");
  EXPECT_EQ(f.ComboBox4.Items[119], "120  Campo 120");
  f.RadioGroup1.ItemIndex = 1;  // automatic sorting shows the sort lists
  // Item 119 counting from 0, which is field 120 in the options.
  f.ComboBox4.Select(119);
  f.CopiaControlli();
  EXPECT_EQ(a->DAT.CAMPO_EL_CONTR, 7);
  // The two out-of-range options were shown as the first field and so come back as 1: confirming
  // the window replaces the 0 and the 131.
  EXPECT_EQ(a->DAT.NUMC_CODICE_AUT, 1);
  EXPECT_EQ(a->DAT.N1CAMPO_ORDINA, 1);
  EXPECT_EQ(a->DAT.N2CAMPO_ORDINA, 120);
}

TEST_F(SysArcControlliTest, BoxesFollowTheirSwitchesAtOnce) {
  auto a = ArchivioCampi(APersonale78, 10);
  // One supplier code, just under the limit of two, so the step box starts hidden.
  a->DAT.NumCodFornit = 1;
  Finestra w(a.get());
  TFormSysArc& f = w.f;
  // A client-type fourth archive: the VAT, tax-code and postcode boxes, no item boxes.
  EXPECT_TRUE(f.GroupBox_Tipo.Visible);
  EXPECT_TRUE(f.CheckBox4.Visible && f.CheckBox5.Visible && f.CheckBox6.Visible);
  EXPECT_FALSE(f.SpinEdit4.Visible || f.SpinEdit6.Visible || f.SpinEdit7.Visible);
  // Switching to items swaps the two groups of boxes at once, with no need to confirm or reopen
  // the window.
  f.RadioButton1.Click();
  EXPECT_FALSE(f.CheckBox4.Visible || f.CheckBox5.Visible || f.CheckBox6.Visible);
  EXPECT_TRUE(f.SpinEdit4.Visible && f.SpinEdit6.Visible && f.SpinEdit7.Visible);
  // The supplier-code step only with two codes or more.
  EXPECT_FALSE(f.SpinEdit5.Visible);
  EXPECT_FALSE(f.Label12.Visible);
  // Assigning the value is enough to refresh the boxes; going back to 1 below shows that the rule
  // works in both directions.
  f.SpinEdit4.Value = 2;
  EXPECT_TRUE(f.SpinEdit5.Visible);
  EXPECT_TRUE(f.Label12.Visible);
  f.SpinEdit4.Value = 1;
  EXPECT_FALSE(f.SpinEdit5.Visible);
  // The lists that belong to a box.
  EXPECT_FALSE(f.ComboBox1.Visible);
  // The click turns the box on, and its field list appears. The other switches below follow the
  // same pattern: hidden, click, visible.
  f.CheckBox2.Click();
  EXPECT_TRUE(f.ComboBox1.Visible);
  EXPECT_FALSE(f.ComboBox3.Visible || f.CheckBox7.Visible);
  f.RadioGroup1.ItemIndex = 1;
  EXPECT_TRUE(f.ComboBox3.Visible && f.ComboBox4.Visible && f.CheckBox7.Visible);
  EXPECT_FALSE(f.GroupBox_pg.Visible);
  f.CheckBox_pg.Click();
  EXPECT_TRUE(f.GroupBox_pg.Visible);
  EXPECT_FALSE(f.SpinEdit3.Visible);
  f.CheckBox_Scad.Click();
  EXPECT_TRUE(f.SpinEdit3.Visible);
  // No quick-search field, no quick search; no folder field, no folder box.
  EXPECT_FALSE(f.CheckBox10.Visible || f.Edit5.Visible);
  EXPECT_FALSE(f.CheckBox_cart.Visible);
}

TEST_F(SysArcControlliTest, QuickSearchAndFolderBoxesNeedTheirFields) {
  auto a = ArchivioCampi(AClienti7, 10);
  // The field alone brings up the quick-search box; its text and table options wait until the box
  // itself is ticked.
  a->DAT.EsisteCampoRicercaRapidaOk = true;
  Finestra w(a.get());
  TFormSysArc& f = w.f;
  EXPECT_FALSE(f.GroupBox_Tipo.Visible);
  EXPECT_TRUE(f.CheckBox10.Visible);
  EXPECT_FALSE(f.Edit5.Visible || f.CheckBox12.Visible);
  f.CheckBox10.Click();
  EXPECT_TRUE(f.Edit5.Visible && f.CheckBox12.Visible && f.Label17.Visible);
}

TEST_F(SysArcControlliTest, DefaultPageNamesFollowTheKindChosenAtThatMoment) {
  struct Caso {
    Tarchivio tipo;
    bool passaAdArticoli;
    std::vector<std::string> nomi;
  };
  // Items have names of their own; suppliers differ from clients only in the last page, "Acquisti"
  // instead of "Vendita". The last two cases use the same archive kind and differ just in the
  // radio button clicked.
  const Caso casi[] = {
      {AArticoli78, false, {"Prezzi di Vendita", "Costi di Acquisto", "Informazioni", "Quantità", "Vendita"}},
      {AClienti7, false, {"Indirizzo", "Riferimenti", "Fatturato", "Pagamento", "Vendita"}},
      {AFornitori7, false, {"Indirizzo", "Riferimenti", "Fatturato", "Pagamento", "Acquisti"}},
      {APersonale78, false, {"Indirizzo", "Riferimenti", "Fatturato", "Pagamento", "Vendita"}},
      {APersonale78, true, {"Prezzi di Vendita", "Costi di Acquisto", "Informazioni", "Quantità", "Vendita"}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.tipo) + (c.passaAdArticoli ? " articoli" : ""));
    auto a = ArchivioCampi(c.tipo, 5);
    Finestra w(a.get());
    TFormSysArc& f = w.f;
    // Clicked and not saved: the names must follow the choice on screen, not the kind stored in
    // the archive.
    if (c.passaAdArticoli) f.RadioButton1.Click();
    f.Button4.Click();
    std::vector<std::string> nomi;
    for (size_t i = 0; i < 5; ++i) {
      nomi.push_back(f.Edit_pg[i].Text);
      // Restoring the names also makes all five pages visible.
      EXPECT_TRUE(f.CheckBox_pgN[i].Checked);
    }
    EXPECT_EQ(nomi, c.nomi);
  }
}

// ------------------------------------------------------------------ opening and saving

class SysArcTest : public qortest::ArchiviSpeditiTest {
 protected:
  void SetUp() override {
    ArchiviSpeditiTest::SetUp();
    // A failed load ends the set-up with a fatal failure, so no test runs on an empty archive.
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  }
  // Queues the script and opens the window; the call returns once the script has closed it. This
  // is why callers may capture their locals by reference, and why their scripts end by pressing OK
  // or Cancel.
  static void Apri(RecArchivio* a, std::function<void(TFormSysArc&)> fn) {
    qortest::Script<TFormSysArc>([fn](TFormSysArc& f) { fn(f); });
    ApriParametriArchivio(a);
  }
  // The raw bytes of a data file, compared before and after to prove that nothing was written.
  std::string File(const std::string& nome) { return qortest::ReadFileBytes(dati + nome); }
};

TEST_F(SysArcTest, OkSavesTheOptionsThatAReloadReadsBack) {
  std::string caption;
  Apri(ArchClienti, [&](TFormSysArc& f) {
    // Kept in a local because the window is gone by the time the caption is checked.
    caption = f.Caption;
    f.Edit2.Text = "Clienti e amici";
    f.RadioGroup2.ItemIndex = 2;
    f.CheckBox_Scad.Checked = true;
    f.SpinEdit3.Value = 12;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(caption, "Parametri Archivio Clienti");
  // Read into a separate record, so the values come from the file and not from the archive already
  // in memory.
  RecArchivio letto;
  letto.TipoArc7 = AClienti7;
  ASSERT_TRUE(CaricaArchivio(&letto, "CLIENTI", false, true));
  EXPECT_EQ(letto.DAT.NomeFArchivio7, "Clienti e amici");
  EXPECT_EQ(letto.DAT.TpVisMessNote, 2);
  EXPECT_TRUE(letto.DAT.GestScadenzaOk);
  EXPECT_EQ(letto.DAT.ggAvvisoScadenza, 12);
  // This record is local to the test, so its elements are released by hand.
  LiberaElementi(&letto);
}

TEST_F(SysArcTest, RestoreThenCancelChangesNothingOnDiskOrInMemory) {
  ArchClienti->DAT.NomeFArchivio7 = "Mio nome";
  ArchClienti->DAT.ggAvvisoScadenza = 30;
  // Saved first, so that file and memory agree before the window opens and any later difference
  // comes from the window.
  SalvaDatiArchivio(ArchClienti);
  const std::string prima = File("CLIENTI.DAT");
  std::string dopoRipristino;
  // The restore button asks for confirmation, so the answer has to be queued before the window
  // opens.
  Rispondi(true);
  Apri(ArchClienti, [&](TFormSysArc& f) {
    f.Button_def2.Click();
    dopoRipristino = std::string(f.Edit2.Text) + "|" + std::to_string(f.SpinEdit3.Value);
    f.BitBtn_Annulla.Click();
  });
  // The restore did act on the controls: the name became empty and the days went from 30 to 7. The
  // checks that follow show that Cancel kept this from the file and from memory.
  EXPECT_EQ(dopoRipristino, "|7");
  EXPECT_EQ(File("CLIENTI.DAT"), prima);
  EXPECT_EQ(ArchClienti->DAT.NomeFArchivio7, "Mio nome");
  EXPECT_EQ(ArchClienti->DAT.ggAvvisoScadenza, 30);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_EQ(Messaggi()[0], "Confermi \"Ripristino\" parametri di default");
}

TEST_F(SysArcTest, AnUnreadableBarcodeIsToldOnceAndTheRestIsSaved) {
  Apri(ArchClienti, [](TFormSysArc& f) {
    // The barcode option is ticked as well, so that there is another value to find saved although
    // the number is refused.
    f.CheckBox9.Checked = true;
    f.Edit1.Text = "12A";
    f.Edit4.Text = "Cliente";
    f.BitBtn_Ok.Click();
  });
  // "12A" is not a number: one message, and OK still goes through, keeping the name and the ticked
  // option.
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Dati numerici errati"), std::string::npos);
  EXPECT_EQ(ArchClienti->DAT.NomeElementoArchivio7, "Cliente");
  EXPECT_TRUE(ArchClienti->DAT.InsCodBarAutoOk);
}

// The stock of warehouse n goes into the n-th field after "Quantità Attuale". On the shipped items
// archive those are "Fornitori" (text) and "Data Ultima Fornitura" (date): 2 warehouses are refused,
// naming them, the window stays open and nothing is saved; 1 is taken. An archive with two numeric
// fields of its own after "Quantità Attuale" takes 2; a formula field or another predefined field
// (a cost) there does not.
TEST_F(SysArcTest, SeveralWarehousesNeedQuantityFieldsAfterTheCurrentQuantity) {
  ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
  // The test starts from no warehouses; another value in the shipped archive would change what the
  // refusals below mean.
  ASSERT_EQ(ArchArticoli->DAT.NumMagazzini, 0);
  // The file as it is before the refused OK, to show that the refusal writes nothing.
  const std::string prima = File("ARTICOLI.DAT");
  bool aperta = false;
  Apri(ArchArticoli, [&](TFormSysArc& f) {
    ASSERT_TRUE(f.SpinEdit7.Visible);
    f.SpinEdit7.Value = 2;
    f.BitBtn_Ok.Click();
    // After a refused OK the result is still mrNone, which means the window has not closed.
    aperta = f.ModalResult == mrNone;
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet1) << "the page of \"Numero magazzini\" shown";
    // The window is still open here, so the script has to cancel it or Apri would not return.
    f.BitBtn_Annulla.Click();
  });
  EXPECT_TRUE(aperta);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("\"Numero magazzini\" 2 non accettato: le quantità dei magazzini vanno nei 2 campi che "
                               "seguono \"Quantità Attuale\", e \"Fornitori\", \"Data Ultima Fornitura\" non sono "
                               "quantità numeriche."),
            std::string::npos)
      << Messaggi()[0];
  EXPECT_EQ(ArchArticoli->DAT.NumMagazzini, 0);
  EXPECT_EQ(File("ARTICOLI.DAT"), prima);
  Apri(ArchArticoli, [](TFormSysArc& f) {
    f.SpinEdit7.Value = 1;
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(ArchArticoli->DAT.NumMagazzini, 1);
  // The count is still the 1 of the refusal above, since the messages have not been reset: the
  // second opening added none.
  EXPECT_EQ(Messaggi().size(), 1u) << "one warehouse uses no field";

  // Archives held in memory: "Quantità Attuale" on field 3, then what follows it.
  struct Caso {
    const char* nome;
    // As the cases use it, NUMOK 1 is a numeric field and 2 a date.
    int numok4, numok5;
    const char* formula5;
    int predefinito5;  // the predefined field field 5 plays, 0 none
    bool preso;
  } casi[] = {
      {"two numeric fields", 1, 1, "", 0, true},
      {"a date", 1, 2, "", 0, false},
      {"a formula", 1, 1, "C4*2", 0, false},
      {"a cost", 1, 1, "", 28, false},
      {"past the layout", 1, 1, "", 0, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Clears the messages of the previous case, because each one is expected to show exactly one
    // or none.
    ModalDriver::Reset();
    // With the current quantity on field 3, two warehouses need fields 4 and 5. Four fields make
    // the fifth missing; six leave both in place.
    auto a = ArchivioCampi(AArticoli78, std::string(c.nome) == "past the layout" ? 4 : 6);
    // CorrCampiDef goes from a predefined field to the archive's own: entry 22, the current
    // quantity, is placed on field 3.
    a->DAT.CorrCampiDef[22] = 3;
    // The archive with four fields has no field 5 to prepare.
    if (a->Arita >= 5) {
      a->DatiCampi[5].NUMOK = c.numok5;
      a->DatiCampi[5].LFORM = c.formula5;
      // Makes field 5 play a predefined field, a cost, so that it is numeric and still not free
      // for a warehouse.
      if (c.predefinito5) a->DAT.CorrCampiDef[static_cast<size_t>(c.predefinito5)] = 5;
    }
    a->DatiCampi[4].NUMOK = c.numok4;
    Finestra w(a.get());
    w.f.SpinEdit7.Value = 2;
    // The handler is called directly because this window is not shown; Confermato tells whether OK
    // was accepted.
    w.f.BitBtn_OkClick(nullptr);
    EXPECT_EQ(w.f.Confermato, c.preso);
    EXPECT_EQ(Messaggi().size(), c.preso ? 0u : 1u);
    // The message must point at field 5, by its name "Campo 5" if it exists and by its number if
    // the archive ends before it.
    if (!c.preso && !Messaggi().empty())
      EXPECT_NE(Messaggi()[0].find(std::string(c.nome) == "past the layout" ? "campo 5 non definito" : "\"Campo 5\""),
                std::string::npos)
          << Messaggi()[0];
  }
}

TEST_F(SysArcTest, WithoutTheRightToChangeSettingsTheWindowDoesNotOpen) {
  Utenti.NomeUtente[3] = "MARIO";
  // One letter for each access area. Areas are numbered from 1, so area 17 is at index 16; its 'N'
  // is what closes the settings to this user.
  std::string lettere(NumeroAreeAccesso, 'L');
  lettere[17 - 1] = 'N';
  Utenti.LettereAccesso[3] = lettere;
  // The check must be switched on, and the active name and number must both lead to entry 3, where
  // the letters were set.
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 3;
  // Called without a script, since no window is expected: just the message of refusal.
  ApriParametriArchivio(ArchClienti);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormSysArc").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("non autorizzato"), std::string::npos);
}

TEST_F(SysArcTest, PagesChooseTheirHelpAndTheNotesSwitchLastsTheRun) {
  UltStampe.MostraPannelloAiuto = true;
  std::vector<std::string> pagine;
  bool casella = true;
  Apri(ArchFornitori, [&](TFormSysArc& f) {
    // The window opens on the page "Vari", and the help page already matches it before any page
    // has been selected.
    pagine.push_back(f.PageControl1.ActivePage()->Caption + " " + f.PaginaGuida);
    f.PageControl1.SelectPage(0);
    pagine.push_back(f.PaginaGuida);
    f.PageControl1.SelectPage(1);
    pagine.push_back(f.PaginaGuida);
    // Turning the notes off hides the panel at once. The next window, on another archive, must
    // open with it hidden although this one is cancelled.
    f.CheckBox27.Click();
    EXPECT_FALSE(f.Panel_Aiuto.Visible);
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(pagine, (std::vector<std::string>{"Vari utilita\\parametri\\arch_vari.html",
                                              "utilita\\parametri\\arch_for_inserimento.html",
                                              "utilita\\parametri\\arch_ordinamento.html"}));
  Apri(ArchClienti, [&](TFormSysArc& f) {
    casella = f.CheckBox27.Checked;
    EXPECT_FALSE(f.Panel_Aiuto.Visible);
    f.PageControl1.SelectPage(0);
    // The same page has a help file for each archive: "arch_cli" for clients, where suppliers had
    // "arch_for".
    EXPECT_EQ(f.PaginaGuida, "utilita\\parametri\\arch_cli_inserimento.html");
    f.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(casella);
}

TEST_F(SysArcTest, LabelsModulesAndLettersGoThroughTheirServices) {
  // Not there yet: each says so.
  Apri(ArchClienti, [](TFormSysArc& f) {
    f.Button1.Click();
    f.Button2.Click();
    f.Button3.Click();
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(Messaggi(), std::vector<std::string>(3, "Funzione non ancora disponibile"));
  // Clears the three messages, so that the last check of the test speaks only of the registered
  // services.
  ModalDriver::Reset();
  // Registered: each gets the archive; the label layout chosen shows at once.
  std::vector<RecArchivio*> chiamate;
  ServiziStampaDoc.ApriStampaEtichette = [&](RecArchivio* a, int, int, int, int) {
    chiamate.push_back(a);
    // Changes the archive as a real choice of layout would; the window has to pick the new name up
    // when the service returns.
    a->DAT.NomeFEtichette = "Etichette3";
  };
  // Starting values that differ from the expected ones, so a service that is not called cannot
  // pass the checks at the end.
  int stampaModulo = -1, ricercaModulo = -1;
  ServiziStampaDoc.ApriStampaModulo = [&](RecArchivio* a, int stampa, int ricerca) {
    chiamate.push_back(a);
    stampaModulo = stampa;
    ricercaModulo = ricerca;
  };
  bool stampaLettere = true;
  ApriScriviLettere = [&](RecArchivio* a, bool stampa, bool, bool, bool) {
    chiamate.push_back(a);
    stampaLettere = stampa;
  };
  std::string etichette;
  Apri(ArchClienti, [&](TFormSysArc& f) {
    f.Button1.Click();
    // Read right after the click, while the window is still open: the caption must not wait for
    // OK.
    etichette = f.StaticText1.Caption;
    f.Button2.Click();
    f.Button3.Click();
    f.BitBtn_Annulla.Click();
  });
  // The same archive pointer three times, so each button passes on the archive the window was
  // opened for.
  EXPECT_EQ(chiamate, std::vector<RecArchivio*>(3, ArchClienti));
  EXPECT_EQ(etichette, "Etichette3");
  // "Modifica Moduli" edits the modules: no print mode, no search.
  EXPECT_EQ(stampaModulo, 0);
  EXPECT_FALSE(stampaLettere);  // "Modelli Lettere" edits the models alone
  EXPECT_EQ(ricercaModulo, 0);
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(SysArcTest, TheMainWindowOpensItForEachArchive) {
  TForm1 principale;
  std::vector<std::string> aperte;
  for (const char* nome : {"Clienti", "Fornitori", "Articoli"}) {
    // A script queued for each menu item; it notes the caption and cancels, so nothing is saved on
    // the way.
    qortest::Script<TFormSysArc>([&](TFormSysArc& f) {
      aperte.push_back(f.Caption);
      f.BitBtn_Annulla.Click();
    });
    principale.Voce(std::string("Utilità/Parametri/Archivio/") + nome)->Click();
  }
  // The captions show both that each item opens the window and that it passes the right archive.
  EXPECT_EQ(aperte, (std::vector<std::string>{"Parametri Archivio Clienti", "Parametri Archivio Fornitori",
                                              "Parametri Archivio Articoli"}));
  EXPECT_TRUE(Messaggi().empty());
}

}  // namespace
}  // namespace qoSysArc_test
