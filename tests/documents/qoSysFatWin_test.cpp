// The window "Parametri Documento", worked headless through its controls and the modal driver.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoColori.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoNonDisp.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatForm.h"
#include "documents/qobolfatForm.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "documents/qoSceltaCampo.h"
#include "support/GiroLegami.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using qortest::ReadFileBytes;
using qortest::SplitLines;
using qortest::WriteFileBytes;

// Two folders matter to these tests: the parameter files (SysFatA.dat and its like) are looked for
// in dati, the e-mail texts of a kind (RisFatDatiEmail.dat) in dir. The window works on the global
// ParametriDocumento, so a test can read there what "OK" or "Annulla" left behind.
class SysFatWinTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
  }
  // Opens the window on a kind; the script works it.
  bool Apri(int tipo, std::function<void(TFormSysFat&)> script) {
    // The script has to be registered before the window opens, because the opening call returns
    // after the script has closed it. The result is true when the script ends with "OK" and false
    // when it ends with "Annulla". The cast relies on the class name given to the driver.
    ModalDriver::Script("TFormSysFat", [script](TForm& f) { script(static_cast<TFormSysFat&>(f)); });
    return ApriParametriDocumento(tipo);
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> m;
    // Errors and plain questions share one window class. The 8 characters of "Errore: " are cut
    // off, so "Errore: Dati numerici errati" is compared as "Dati numerici errati"; other texts
    // are kept whole.
    for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
      m.push_back(r.Text.rfind("Errore: ", 0) == 0 ? r.Text.substr(8) : r.Text);
    return m;
  }
  std::vector<std::string> Righe(const std::string& nome) { return SplitLines(ReadFileBytes(dati + nome)); }
};

TEST_F(SysFatWinTest, RefusedWithoutTheRightOfArea17) {
  // Access control is switched on with a named user to whom the test grants nothing, so the
  // opening must stop at the check.
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  EXPECT_FALSE(ApriParametriDocumento(1));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormSysFat").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("non autorizzato"), std::string::npos);
  // The refusal comes before the parameters are stored: no file with default values is left
  // behind.
  EXPECT_FALSE(FileExists(dati + "SysFatA.dat"));
}

TEST_F(SysFatWinTest, CaptionGridAndColumns) {
  OpzioniComuni.TitoloPreventivi = "Offerta";
  // Kind 4 takes its name in the caption from this option, hence "Parametri Offerta" below; the
  // menu test, which does not set it, finds "Parametri Preventivo".
  const std::pair<int, const char*> casi[] = {{1, "Parametri Fattura"}, {2, "Parametri Ddt"}, {4, "Parametri Offerta"},
                                             {5, "Parametri Fattura"}, {7, "Parametri Ordine"}};
  for (auto [tipo, caption] : casi) {
    Apri(tipo, [&](TFormSysFat& f) {
      EXPECT_EQ(f.Caption, caption);
      EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet_Stampa);
      const std::vector<std::string> testata = {"N.", "Dati personalizzati", "Risposte predefinite", "Campi"};
      for (int c = 0; c < 4; ++c) EXPECT_EQ(f.StringGrid1.Cells(c, 0), testata[c]);
      // One heading row and 33 data rows. Grid row n belongs to DatiTestataDoc[n - 1], so row 1
      // shows element 0.
      EXPECT_EQ(f.StringGrid1.RowCount(), 34);
      EXPECT_EQ(f.StringGrid1.Cells(0, 33), "33");
      EXPECT_EQ(f.StringGrid1.Cells(3, 1), "0");
      // Widths as fractions of the grid, "Risposte predefinite" the rest.
      const int w = f.StringGrid1.ClientWidth();
      // These three columns are rounded on their own, and the remainder goes to the answers
      // column. With a grid 500 wide they take 35, 200 and 60.
      EXPECT_EQ(f.StringGrid1.ColWidths(0), static_cast<int>(Round(w * 0.07)));
      EXPECT_EQ(f.StringGrid1.ColWidths(1), static_cast<int>(Round(w * 0.4)));
      EXPECT_EQ(f.StringGrid1.ColWidths(3), static_cast<int>(Round(w * 0.12)));
      // The sum is the five widths plus 6 pixels: 2 to start with and 1 for each column but the
      // third. It must hit the client width exactly, so a rounding difference has to end up in the
      // answers column.
      int somma = 2;
      for (int c = 0; c < 5; ++c) somma += f.StringGrid1.ColWidths(c) + (c == 2 ? 0 : 1);
      EXPECT_EQ(somma, w);
      // "N." and "Dati personalizzati" cannot be typed in.
      for (auto [col, editabile] : {std::pair{1, false}, {2, true}, {3, true}, {4, false}}) {
        // Editing is an option of the whole grid, so the window has to switch it whenever the
        // selected column changes. Column 4 holds the "S" mark, which the Si and No buttons write;
        // it is not typed.
        f.StringGrid1.Col = col;
        EXPECT_EQ((f.StringGrid1.Options & goEditing) != 0, editabile) << col;
      }
      f.BitBtn_Annulla.Click();
    });
  }
}

// Which controls each kind shows.
TEST_F(SysFatWinTest, VisibilityByKind) {
  // Each flag stands for a group of controls that appear and disappear together. The label does
  // not follow the accounting flag: kind 6 has no accounting boxes and still reads "Nella
  // contabilizzazione aggiornare:", as kind 5 does.
  struct Caso {
    int tipo;
    bool bolli, trasferimento, magazzino, contabili, fornitori, ritenuta, differite;
    const char* label9;
  } casi[] = {
      {1, true, false, true, true, false, true, true, "Durante la stampa del documento aggiornare:"},
      {2, false, true, true, false, false, false, false, "Durante la stampa del documento aggiornare:"},
      {3, false, true, false, false, false, true, false, "Durante la stampa del documento aggiornare:"},
      {4, false, true, false, false, false, true, false, "Durante la stampa del documento aggiornare:"},
      {5, true, false, true, true, true, true, false, "Nella contabilizzazione aggiornare:"},
      {6, false, true, true, false, false, false, false, "Nella contabilizzazione aggiornare:"},
      {7, false, true, false, false, false, false, false, "Durante la stampa del documento aggiornare:"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    Apri(c.tipo, [&](TFormSysFat& f) {
      EXPECT_EQ(f.GroupBox_bolli.Visible, c.bolli);
      EXPECT_EQ(f.RadioGroup4.Visible, c.trasferimento);
      EXPECT_EQ(f.RadioGroup7.Visible, c.trasferimento);
      EXPECT_EQ(f.CheckBox18.Visible, c.trasferimento);
      EXPECT_EQ(f.CheckBox4_mag.Visible, c.magazzino);
      EXPECT_EQ(f.CheckBox8_NcReso.Visible, c.magazzino);
      EXPECT_EQ(f.CheckBox3_ec.Visible, c.contabili);
      EXPECT_EQ(f.CheckBox6_sc.Visible, c.contabili);
      EXPECT_EQ(f.CheckBox7_pn.Visible, c.contabili);
      EXPECT_EQ(f.SpinEdit1_scf.Visible, c.fornitori);
      EXPECT_EQ(f.CheckBox10.Visible, c.ritenuta);
      EXPECT_EQ(f.CheckBox_1Dif2Imm.Visible, c.differite);
      EXPECT_EQ(f.Label9.Caption, c.label9);
      // Hidden until ticked.
      EXPECT_FALSE(f.Edit10.Visible);
      EXPECT_FALSE(f.Edit13.Visible);
      EXPECT_FALSE(f.Edit15.Visible);
      EXPECT_FALSE(f.RadioGroup8.Visible);
      // The withholding controls open in two steps: CheckBox10 shows its edits and CheckBox21, and
      // the spin edit waits for CheckBox21 as well.
      if (c.ritenuta) {
        f.CheckBox10.Checked = true;
        EXPECT_TRUE(f.Edit10.Visible && f.Edit11.Visible && f.CheckBox21.Visible);
        EXPECT_FALSE(f.SpinEdit5.Visible);
        f.CheckBox21.Checked = true;
        EXPECT_TRUE(f.SpinEdit5.Visible && f.Label82.Visible);
      }
      if (c.trasferimento) {
        // Setting ItemIndex from code must run the same handler as a click. Item 2 shows the spin
        // edit and CheckBox5, and going to item 1 has to hide them again.
        f.RadioGroup4.ItemIndex = 2;
        EXPECT_TRUE(f.SpinEdit2.Visible);
        EXPECT_TRUE(f.CheckBox5.Visible);
        f.RadioGroup4.ItemIndex = 1;
        EXPECT_FALSE(f.SpinEdit2.Visible);
        EXPECT_FALSE(f.CheckBox5.Visible);
      }
      f.CheckBox11.Checked = true;
      EXPECT_TRUE(f.Edit13.Visible && f.Edit14.Visible && f.Label19.Visible);
      f.CheckBox12.Checked = true;
      EXPECT_TRUE(f.Edit15.Visible && f.Label20.Visible);
      f.BitBtn_Annulla.Click();
    });
  }
}

TEST_F(SysFatWinTest, DiscountGroupsShowTheirLabels) {
  Apri(1, [](TFormSysFat& f) {
    // Item 5 of the discount types is the one that works by packs, and it brings up the choice of
    // how a pack is divided.
    f.RadioGroup1.ItemIndex = 5;
    EXPECT_TRUE(f.RadioGroup8.Visible);
    const std::vector<std::vector<std::string>> attese = {
        {"meno di 1 conf.", "1 o più conf."},
        {"meno di 1/2 conf.", "fra 1/2 e 1 conf.", "1 o più conf."},
        {"meno di 1/3 conf.", "fra 1/3 e 2/3 conf.", "fra 2/3 e 1 conf.", "1 o più conf."}};
    TEdit* sconti[] = {&f.Edit17, &f.Edit18, &f.Edit19, &f.Edit20};
    for (int g = 0; g < 3; ++g) {
      f.RadioGroup8.ItemIndex = g;
      for (int i = 0; i < 4; ++i) {
        // Division g uses g + 2 discounts: 2 edits for whole packs, 3 for halves, 4 for thirds.
        // The edits past that count must be hidden, and their labels are not compared.
        const bool usato = i < static_cast<int>(attese[g].size());
        EXPECT_EQ(sconti[i]->Visible, usato) << g << " " << i;
        if (usato) {
          EXPECT_EQ(f.Label_Gruppo[i].Caption, attese[g][i]);
        }
      }
    }
    // The last division left the four edits visible, so this checks that leaving the pack discount
    // hides them too, not just the group that chooses the division.
    f.RadioGroup1.ItemIndex = 1;
    EXPECT_FALSE(f.Edit17.Visible);
    f.BitBtn_Annulla.Click();
  });
}

// "OK" writes both files; the record then holds what they hold.
TEST_F(SysFatWinTest, OkWritesBothFiles) {
  // The captions come from the selected slot's layout.
  ServiziStampaDoc.CaricaNomiCampiModello = [](const std::string& nome, const std::string&) {
    // Element 1 is the caption of grid row 2. It is filled for the layout "Mio" alone, so finding
    // "Vettore" in the file proves that the captions were loaded for the slot selected below.
    ParametriDocumento.DatiTestataDoc[1].DidascaliaDato = nome == "Mio" ? "Vettore" : "";
  };
  EXPECT_TRUE(Apri(2, [](TFormSysFat& f) {
    f.Edit1.Text = "Bolla di consegna lunga oltre venti";
    f.Edit2.Text = "1,5";
    f.Edit_3.Text = "Mio";
    // Index 2 is slot 3, the one whose layout name has just been typed. The name is set first
    // because selecting a slot loads the captions by that name.
    f.RadioButton_Modulo[2].Click();
    // This caption must not reach the file: the line checked below holds "Vettore", which the
    // layout supplies. The answer and the field number of the same row are kept as typed.
    f.StringGrid1.Cells(1, 2) = "Scritta a mano";
    f.StringGrid1.Cells(2, 2) = "Ditta Rossi";
    f.StringGrid1.Cells(3, 2) = "7";
    f.StringGrid1.Row = 2;
    f.RadioButton_Si.Click();
    f.Edit_Oggetto.Text = "Invio bolla";
    f.RichEdit1.Text = "Corpo della mail";
    // The text is set and then a key press is sent, since assigning Text is not typing. The e-mail
    // file is expected to hold "1" on the line before the address.
    f.Edit_Cc.Text = "x@y.it";
    uint16_t tasto = 'X';
    f.Edit_Cc.KeyDown(tasto);
    f.BitBtn_Ok.Click();
  }));
  const std::vector<std::string> r = Righe("SysDdtA.dat");
  ASSERT_EQ(r.size(), 209u);
  // The document name is cut to 20 characters, both in the file and in the record checked further
  // on.
  EXPECT_EQ(r[0], "Bolla di consegna lu");
  EXPECT_EQ(r[1], "1,5");
  EXPECT_EQ(r[110], "Mio");
  // Row 2 of the grid takes three lines in a row here: caption, answer and field number.
  EXPECT_EQ(r[8], "Vettore");
  EXPECT_EQ(r[9], "Ditta Rossi");
  EXPECT_EQ(r[10], "7");
  EXPECT_EQ(r[172], "1");
  EXPECT_EQ(ParametriDocumento.NomeDocumento, "Bolla di consegna lu");
  const std::vector<std::string> e = qortest::ReadLines(dir + "RisDdTDatiEmail.dat");
  ASSERT_GT(e.size(), 68u);
  EXPECT_EQ(e[0], "Invio bolla");
  EXPECT_EQ(e[1], "1");
  EXPECT_EQ(e[2], "x@y.it");
  EXPECT_EQ(e[5], "");
  RecTestiEmail t;
  // The body is read back through the functions that load the texts and into a separate editor, so
  // the check does not depend on the window that wrote it.
  LeggiTestiEmail(dir + "RisDdTDatiEmail.dat", t);
  TRichEdit corpo;
  CaricaRigheEditor(corpo, t.RigheCorpo, t.CorpoRtf);
  EXPECT_EQ(corpo.Lines[0], "Corpo della mail");
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(SysFatWinTest, CancelLeavesTheRecordAsTheFileHoldsIt) {
  // The parameters are loaded once before the bytes are taken, so that whatever a first load
  // writes is already in the file and does not count as a change made by the window.
  CaricaParametriTipo();
  const std::string prima = ReadFileBytes(dati + "SysFatA.dat");
  EXPECT_FALSE(Apri(1, [](TFormSysFat& f) {
    f.Edit1.Text = "Cambiato";
    f.BitBtn_Ripristina.Click();  // unanswered: nothing
    f.BitBtn_Annulla.Click();
  }));
  EXPECT_EQ(ReadFileBytes(dati + "SysFatA.dat"), prima);
  // The record is shared with the rest of the program, so an edit dropped with "Annulla" must not
  // survive in it: the name is "Fattura", not "Cambiato".
  EXPECT_EQ(ParametriDocumento.NomeDocumento, "Fattura");
  EXPECT_FALSE(FileExists(dir + "RisFatDatiEmail.dat"));
}

// What the controls save in the cases where the window corrects them.
TEST_F(SysFatWinTest, SavedCorrections) {
  // Each case runs in three steps: prima changes the record that is saved to the file, lavoro
  // works or inspects the open window, verifica looks at the record after "OK". An index past the
  // end shows the last item (40 becomes 5), and a price list choice whose group is hidden is
  // stored as 0 although the file held 2.
  struct Caso {
    const char* nome;
    int tipo;
    std::function<void(RecParametriDocumento&)> prima;
    std::function<void(TFormSysFat&)> lavoro;
    std::function<void(const RecParametriDocumento&)> verifica;
  } casi[] = {
      {"modulo 0 spunta il 3", 1, [](RecParametriDocumento& p) { p.ModuloPredefinito = 0; },
       [](TFormSysFat& f) { EXPECT_TRUE(f.RadioButton_Modulo[2].Checked); },
       [](const RecParametriDocumento& p) { EXPECT_EQ(p.ModuloPredefinito, 3); }},
      {"ritenuta nascosta", 2, [](RecParametriDocumento& p) { p.GestisciRitenuta = true; },
       [](TFormSysFat& f) {
         // The box keeps the tick it got from the file even though this kind does not show it.
         // What is saved is off, so visibility counts as well as the tick; kind 3, which shows the
         // box, keeps the value.
         EXPECT_FALSE(f.CheckBox10.Visible);
         EXPECT_TRUE(f.CheckBox10.Checked);
       },
       [](const RecParametriDocumento& p) { EXPECT_FALSE(p.GestisciRitenuta); }},
      {"ritenuta mostrata", 3, [](RecParametriDocumento& p) { p.GestisciRitenuta = true; }, [](TFormSysFat&) {},
       [](const RecParametriDocumento& p) { EXPECT_TRUE(p.GestisciRitenuta); }},
      {"raggruppa con separato per doc.", 2, [](RecParametriDocumento& p) { p.RaggruppaArticoli = true; },
       [](TFormSysFat& f) { f.RadioGroup4.ItemIndex = 1; },
       [](const RecParametriDocumento& p) {
         // Grouping the items does not go with item 1 of the references, so saving switches it
         // off; the next case shows that item 0 leaves it on.
         EXPECT_FALSE(p.RaggruppaArticoli);
         EXPECT_EQ(p.RiferimentiTrasferimento, 1);
       }},
      {"raggruppa a fine dettaglio", 2, [](RecParametriDocumento& p) { p.RaggruppaArticoli = true; },
       [](TFormSysFat& f) { f.RadioGroup4.ItemIndex = 0; },
       [](const RecParametriDocumento& p) { EXPECT_TRUE(p.RaggruppaArticoli); }},
      {"indice oltre la lista", 1, [](RecParametriDocumento& p) { p.TipoScontoDettaglio = 40; },
       [](TFormSysFat& f) { EXPECT_EQ(f.RadioGroup1.ItemIndex, 5); },
       [](const RecParametriDocumento& p) { EXPECT_EQ(p.TipoScontoDettaglio, 5); }},
      {"listini riservati nascosti", 1, [](RecParametriDocumento& p) { p.AggiornaListiniPers = 2; },
       [](TFormSysFat& f) { EXPECT_FALSE(f.RadioGroup5.Visible); },
       [](const RecParametriDocumento& p) { EXPECT_EQ(p.AggiornaListiniPers, 0); }},
      {"nota di credito", 1, [](RecParametriDocumento&) {},
       [](TFormSysFat& f) { f.CheckBox8_NcReso.Checked = true; },
       [](const RecParametriDocumento& p) {
         // The tick alone is enough to rename the document; the script does not touch the name
         // edit.
         EXPECT_TRUE(p.NotaDiCredito);
         EXPECT_EQ(p.NomeDocumento, "Nota di Credito");
       }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The kind is set before the parameters are loaded and saved, because both go by it. The file
    // of one case stays in the folder for the next case of the same kind, so a case must set for
    // itself the fields it checks.
    DocAttivo.TipoDocAttivo = c.tipo;
    const std::string percorso = CreaNomeFileSysDoc(c.tipo);
    CaricaParametriTipo();
    c.prima(ParametriDocumento);
    ASSERT_TRUE(SalvaParametriDocumento(percorso));
    EXPECT_TRUE(Apri(c.tipo, [&](TFormSysFat& f) {
      c.lavoro(f);
      f.BitBtn_Ok.Click();
    }));
    c.verifica(ParametriDocumento);
  }
}

TEST_F(SysFatWinTest, BadNumbers) {
  EXPECT_TRUE(Apri(1, [](TFormSysFat& f) {
    f.Edit2.Text = "12x";
    // Setting Text does not leave the control, so the exit event is fired by hand. A wrong number
    // is reported there and stays in the edit to be corrected, while a good one is rewritten in
    // the percentage format.
    Fire(f.Edit2.OnExit, &f.Edit2);
    EXPECT_EQ(f.Edit2.Text(), "12x");
    f.Edit4.Text = "22";
    Fire(f.Edit4.OnExit, &f.Edit4);
    EXPECT_EQ(f.Edit4.Text(), FormattaNumero(OpzioniComuni.FormatoPercentuali, true, 22));
    f.Edit3.Text = "";
    f.BitBtn_Ok.Click();
  }));
  // The first message quotes the wrong text, the second is the general one of the save. Neither
  // keeps the window open: "OK" still returns true, the stamp charge is stored as 0 and the valid
  // 22 is kept.
  EXPECT_EQ(Messaggi(), (std::vector<std::string>{"Valore numerico errato (12x)", "Dati numerici errati"}));
  EXPECT_DOUBLE_EQ(ParametriDocumento.SpeseBolli, 0);
  EXPECT_DOUBLE_EQ(ParametriDocumento.IvaSpeseVarie, 22);
}

TEST_F(SysFatWinTest, RestoreAsksAndSavesNothingBeforeOk) {
  CaricaParametriTipo();
  ParametriDocumento.NomeDocumento = "Mia fattura";
  // A second field that differs from the default, so the restore is seen to reach the layout slots
  // and not just the name.
  ParametriDocumento.Modulo2 = "X";
  ASSERT_TRUE(SalvaParametriDocumento(dati + "SysFatA.dat"));
  const std::string prima = ReadFileBytes(dati + "SysFatA.dat");
  std::vector<std::string> domande;
  Apri(1, [&](TFormSysFat& f) {
    EXPECT_EQ(f.Edit1.Text(), "Mia fattura");
    // The question is raised by the button inside the open window, so its answer is scripted from
    // within the window's own script, just before the click.
    ModalDriver::Script("TFormDomand", [&](TForm& d) {
      domande.push_back(d.RecordText());
      static_cast<TFormDomand&>(d).Button2_no.Click();
    });
    f.BitBtn_Ripristina.Click();
    EXPECT_EQ(f.Edit1.Text(), "Mia fattura");
    ModalDriver::Script("TFormDomand", [&](TForm& d) { static_cast<TFormDomand&>(d).Button1_si.Click(); });
    f.BitBtn_Ripristina.Click();
    EXPECT_EQ(f.Edit1.Text(), "Fattura");
    EXPECT_EQ(f.Edit_2.Text(), "");
    // After the "yes" the defaults are in the controls alone. The file still holds "Mia fattura",
    // and since "Annulla" follows it must stay that way.
    EXPECT_EQ(ReadFileBytes(dati + "SysFatA.dat"), prima);
    f.BitBtn_Annulla.Click();
  });
  ASSERT_EQ(domande.size(), 1u);  // the answered one is recorded by the driver only
  EXPECT_NE(domande[0].find("Confermi \"Ripristino\" parametri di default"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dati + "SysFatA.dat"), prima);
}

// "Tabella" on a row without a field opens the document table of the row.
TEST_F(SysFatWinTest, TableOfARow) {
  // The table window is not made by the parameters window: the test creates it before use and
  // frees it at the end.
  CreaFinestraTabella();
  std::vector<std::string> titoli;
  // The last argument lets this script serve both openings, one for each row tried. Title and file
  // name are recorded together because both depend on the row.
  ModalDriver::Script("TFormTabell", [&](TForm& t) { titoli.push_back(t.Caption + "|" + StatoTabella.NomeFileTabella); }, 2);
  Apri(1, [](TFormSysFat& f) {
    f.StringGrid1.Cells(1, 5) = "Vettore";
    f.StringGrid1.Row = 5;
    f.BitBtn_Tabella.Click();
    // Row 12 has no caption, so its title falls back to "Domanda 12". The file goes by the row
    // number in two digits: row 5 gives RisFat05.tab, row 12 gives RisFat12.tab.
    f.StringGrid1.Row = 12;
    f.BitBtn_Tabella.Click();
    f.BitBtn_Annulla.Click();
  });
  ASSERT_EQ(titoli.size(), 2u);
  EXPECT_EQ(titoli[0], "Tabella Vettore|" + dati + "RisFat05.tab");
  EXPECT_EQ(titoli[1], "Tabella Domanda 12|" + dati + "RisFat12.tab");
  LiberaFinestraTabella();
}

TEST_F(SysFatWinTest, RowControlsFollowTheRowsCaption) {
  Apri(1, [](TFormSysFat& f) {
    f.PageControl1.ActivePage = &f.TabSheet_Dati;
    f.StringGrid1.Cells(1, 3) = "Porto";
    // The caption is written before the row is selected, because selecting it is what decides
    // whether the Si and No buttons show. Row 4 has no caption and hides them.
    f.StringGrid1.Row = 3;
    EXPECT_TRUE(f.RadioButton_Si.Visible && f.RadioButton_No.Visible && f.Label_Avvisa.Visible);
    EXPECT_TRUE(f.RadioButton_No.Checked);
    f.RadioButton_Si.Click();
    EXPECT_EQ(f.StringGrid1.Cells(4, 3), "S");
    f.StringGrid1.Row = 4;
    EXPECT_FALSE(f.RadioButton_Si.Visible);
    // Coming back to the row reads its mark again: the "S" in column 4 selects Si. "No" is stored
    // as an empty cell, which is also how an untouched row looks.
    f.StringGrid1.Row = 3;
    EXPECT_TRUE(f.RadioButton_Si.Checked);
    f.RadioButton_No.Click();
    EXPECT_EQ(f.StringGrid1.Cells(4, 3), "");
    // Without the field picker registered the button is not available.
    f.BitBtn_Campi.Click();
    f.BitBtn_Annulla.Click();
  });
  EXPECT_EQ(Messaggi(), std::vector<std::string>{kFunzioneNonDisponibile});
}

TEST_F(SysFatWinTest, CampiWritesThePickedFieldNumberIntoTheRow) {
  std::vector<RecArchivio*> chiesti;
  int risposta = 7;
  // The picker is a global hook that holds references to two locals of this test. It must be
  // cleared before they go out of scope, or a later click on "Campi" would use dead variables.
  ScegliCampoArchivio = [&](RecArchivio* a) {
    chiesti.push_back(a);
    return risposta;
  };
  Apri(1, [&](TFormSysFat& f) {
    f.PageControl1.ActivePage = &f.TabSheet_Dati;
    f.StringGrid1.Cells(3, 3) = "2";
    f.StringGrid1.Row = 3;
    f.BitBtn_Campi.Click();
    EXPECT_EQ(f.StringGrid1.Cells(3, 3), "7");
    risposta = 0;  // nothing picked: the row keeps its number
    f.BitBtn_Campi.Click();
    EXPECT_EQ(f.StringGrid1.Cells(3, 3), "7");
    ASSERT_EQ(chiesti.size(), 2u);
    // The picker is asked about the archive the window was opened on, so the numbers it returns
    // belong to that archive.
    EXPECT_EQ(chiesti[0], f.Archivio);
    f.BitBtn_Annulla.Click();
  });
  ScegliCampoArchivio = nullptr;
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(SysFatWinTest, HelpPagesByPageAndKind) {
  struct Caso {
    int tipo;
    const char* vari;
    const char* stampa;
  } casi[] = {
      {1, "utilita\\cartella_vari_F.html", "utilita\\cartella_stampa_F.html"},
      {2, "utilita\\cartella_vari_D.html", "utilita\\cartella_stampa_D.html"},
      {3, "utilita\\cartella_vari_O.html", "utilita\\cartella_stampa_O.html"},
      {4, "utilita\\cartella_vari_P.html", "utilita\\cartella_stampa_P.html"},
      {5, "utilita\\par_fatture_ac.html", "utilita\\par_fatture_ac.html"},
      {6, "utilita\\par_ddt_ac.html", "utilita\\par_ddt_ac.html"},
      {7, "utilita\\par_ordini_ac.html", "utilita\\par_ordini_ac.html"},
  };
  for (const Caso& c : casi) {
    Apri(c.tipo, [&](TFormSysFat& f) {
      // The window opens on the printing page, so its help page is already in place before any
      // page is chosen. Kinds 5 to 7 have a single help page, the same for both pages tried.
      EXPECT_EQ(f.PaginaAiuto, c.stampa);
      f.PageControl1.SelectPage(f.TabSheet_Vari.PageIndex());
      EXPECT_EQ(f.PaginaAiuto, c.vari);
      // "Email" keeps the page of the page before it.
      f.PageControl1.SelectPage(f.TabSheet_Email.PageIndex());
      EXPECT_EQ(f.PaginaAiuto, c.vari);
      f.BitBtn_Annulla.Click();
    });
  }
  Apri(2, [](TFormSysFat& f) {
    f.PageControl1.SelectPage(f.TabSheet_Iniz.PageIndex());
    EXPECT_EQ(f.PaginaAiuto, "utilita\\cartella_inizializzare_D.html");
    f.PageControl1.SelectPage(f.TabSheet_Dati.PageIndex());
    EXPECT_EQ(f.PaginaAiuto, "utilita\\cartella_dati_D.html");
    f.BitBtn_Help.Click();
    f.BitBtn_Annulla.Click();
  });
  // The pages above are checked through PaginaAiuto without opening them; the single help window
  // counted here comes from the one click on the help button.
  EXPECT_EQ(ModalDriver::ShownOf("TFormHelpHtml").size(), 1u);
}

// The slots: the selected one is highlighted and gives the grid its captions; "Sfoglia ..." and
// "Modifica" go through the printing services.
TEST_F(SysFatWinTest, LayoutSlots) {
  std::vector<std::string> caricati, scelti;
  ServiziStampaDoc.CaricaNomiCampiModello = [&](const std::string& nome, const std::string&) {
    caricati.push_back(nome);
    ParametriDocumento.DatiTestataDoc[0].DidascaliaDato = "Da " + nome;
  };
  // The answer to "Sfoglia ..." depends on three arguments, written as one string: "A" when the
  // preview box is ticked, the current layout name, the slot number. Slot 4 is empty, which gives
  // "A4".
  ServiziStampaDoc.ScegliModelloStampa = [&](bool anteprima, const std::string& attuale, const std::string& n) {
    scelti.push_back(std::string(anteprima ? "A" : "-") + attuale + n);
    return std::string("Nuovo");
  };
  int modifiche = 0;
  // True on the first call and false on the second, so the window is tried with both results; the
  // count shows that neither stops the next click.
  ServiziStampaDoc.ApriModificaModello = [&](const std::string&, const std::string&, int, int, int) { return ++modifiche == 1; };
  Apri(1, [&](TFormSysFat& f) {
    EXPECT_EQ(f.Edit_1.Color, ColoriFinestre.ColoreEvidenzia1);
    EXPECT_EQ(f.Edit_2.Color, clWindow);
    // Clicking the edit of a slot must select the slot as well. The radio buttons count from 0, so
    // Edit_4 goes with index 3, and the default layout saved at the end is 4.
    f.Edit_4.Click();
    EXPECT_TRUE(f.RadioButton_Modulo[3].Checked);
    EXPECT_EQ(f.Edit_4.Color, ColoriFinestre.ColoreEvidenzia1);
    f.CheckBox14.Checked = true;
    f.BitBtn_Sfoglia.Click();
    EXPECT_EQ(f.Edit_4.Text(), "Nuovo");
    // The name just chosen must be used at once to load the captions again, without another click
    // on the slot.
    EXPECT_EQ(f.StringGrid1.Cells(1, 1), "Da Nuovo");
    f.BitBtn_Modifica.Click();
    f.BitBtn_Modifica.Click();
    f.BitBtn_Ok.Click();
  });
  EXPECT_EQ(scelti, std::vector<std::string>{"A4"});
  EXPECT_EQ(modifiche, 2);
  EXPECT_EQ(ParametriDocumento.Modulo4, "Nuovo");
  EXPECT_EQ(ParametriDocumento.ModuloPredefinito, 4);
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[0].DidascaliaDato, "Da Nuovo");
}

// The help notes: pointing at a control loads its note once; the box hides the panel and is kept.
TEST_F(SysFatWinTest, HelpNotes) {
  ForceDirectories(dir + "Help");
  // Writes note n as a small RTF file with the number in at least two digits: 7 becomes
  // FormSysFat07.rtf, 40 becomes FormSysFat40.rtf. The second paragraph is there so that the hint
  // test can show that just the first line is taken.
  auto nota = [&](int n, const std::string& testo) {
    WriteFileBytes(dir + "Help/FormSysFat" + (n < 10 ? "0" : "") + std::to_string(n) + ".rtf",
                   "{\\rtf1\\ansi " + testo + "\\par seconda riga\\par}");
  };
  Apri(1, [&](TFormSysFat& f) {
    // The Tag of a control is the number of its note, so the files are named from the form itself
    // and not from fixed numbers. Zero would mean no note and leave nothing to test.
    const int n = static_cast<int>(f.Edit1.Tag);
    ASSERT_GT(n, 0);
    nota(n, "Nome del documento");
    nota(static_cast<int>(f.CheckBox10.Tag), "Ritenuta");
    Application->ActivateHint(&f.Edit1);
    ASSERT_GT(f.RichEdit_Aiuto.Lines.Count(), 0);
    EXPECT_EQ(f.RichEdit_Aiuto.Lines[0], "Nome del documento");
    // The same note is not loaded again: entering the control it points at keeps it.
    nota(n, "Cambiata");
    // The file now says "Cambiata", but the panel must still show the old text: the number is the
    // same as the one on show, so the file is not read. Only after another note has been shown
    // does the new text appear.
    Fire(f.Edit1.OnEnter, &f.Edit1);
    EXPECT_EQ(f.RichEdit_Aiuto.Lines[0], "Nome del documento");
    // Another control's note, then this one again: loaded afresh.
    Application->ActivateHint(&f.CheckBox10);
    EXPECT_EQ(f.RichEdit_Aiuto.Lines[0], "Ritenuta");
    Application->ActivateHint(&f.Edit1);
    EXPECT_EQ(f.RichEdit_Aiuto.Lines[0], "Cambiata");
    // A hint with "§" loads its note, whichever control shows it.
    f.Label1.Hint = "x §" + std::to_string(f.CheckBox10.Tag);
    // The number after "§" leads to the note of CheckBox10 although the label is another control,
    // so notes can be shown by controls that have none of their own.
    Application->ActivateHint(&f.Label1);
    EXPECT_EQ(f.RichEdit_Aiuto.Lines[0], "Ritenuta");
    // The box hides the panel and is kept.
    EXPECT_TRUE(f.Panel_Aiuto.Visible);
    f.CheckBox_Aiuto.Click();
    EXPECT_FALSE(f.Panel_Aiuto.Visible);
    EXPECT_FALSE(UltStampe.MostraPannelloAiuto);
    f.BitBtn_Annulla.Click();
  });
  // The window hooks the application's hint event while it is open. It has to unhook it on
  // closing, or the next hint would call into a form that is gone.
  EXPECT_FALSE(Application->OnHint);
  Apri(1, [&](TFormSysFat& f) {
    EXPECT_FALSE(f.CheckBox_Aiuto.Checked);
    EXPECT_FALSE(f.Panel_Aiuto.Visible);
    f.BitBtn_Annulla.Click();
  });
  // The numbered hints carry the first line of their note.
  nota(40, "Prima riga");
  // This form is not opened, so its notes are connected by hand before the hints are set; the
  // folder and the name prefix are the ones the notes above were written with.
  TFormSysFat f;
  f.NoteAiuto.Collega(f, "FormSysFat", f.RichEdit_Aiuto, f.Panel_Aiuto, f.CheckBox_Aiuto,
                      UltStampe.MostraPannelloAiuto);
  f.CheckBox3.Tag = 40;
  f.NoteAiuto.ImpostaSuggerimenti({&f.CheckBox3});
  EXPECT_EQ(f.CheckBox3.Hint, "Prima riga §40");
  // Building a hint and reading its number back must agree: "Prima riga §40" gives 40, the number
  // from which the note is loaded.
  EXPECT_EQ(TNoteAiuto::NumeroDaSuggerimento(f.CheckBox3.Hint), 40);
}

// The main window's menu opens the window for each kind.
TEST_F(SysFatWinTest, ReachedFromTheMainWindowsMenu) {
  TForm1 principale;
  const std::pair<const char*, const char*> voci[] = {
      {"Utilità/Parametri/Documenti/Preventivi", "Parametri Preventivo"},
      {"Utilità/Parametri/Documenti/Ordini da Clienti", "Parametri Ordine"},
      {"Utilità/Parametri/Documenti/DdT di Vendita", "Parametri Ddt"},
      {"Utilità/Parametri/Documenti/Fatture", "Parametri Fattura"},
      {"Utilità/Parametri/Documenti/Ordini a Fornitore", "Parametri Ordine"},
      {"Utilità/Parametri/Documenti/DdT di Acquisto", "Parametri Ddt"},
      {"Utilità/Parametri/Documenti/Fatture di Acquisto", "Parametri Fattura"}};
  for (auto [voce, caption] : voci) {
    // Clears the windows recorded for the previous entry, so that exactly one parameters window is
    // counted for this one.
    ModalDriver::Reset();
    // The series is chosen first.
    qortest::Script<TFormBolFat>([](TFormBolFat& f) { f.BitBtn1.Click(); });
    principale.Voce(voce)->Click();
    auto r = ModalDriver::ShownOf("TFormSysFat");
    ASSERT_EQ(r.size(), 1u) << voce;
    EXPECT_EQ(r[0].Caption, caption);
  }
  // Sales and purchase kinds share captions such as "Parametri Ddt", so the caption alone does not
  // tell which kind an entry opened. The seven different files do.
  for (const char* f : {"SysPreA.dat", "SysOrClA.dat", "SysDdtA.dat", "SysFatA.dat", "SysOrFoA.dat", "SysDdtFoA.dat",
                        "SysFatFoA.dat"})
    EXPECT_TRUE(FileExists(dati + f)) << f;
  // The chooser cancelled: no parameters window.
  ModalDriver::Reset();
  qortest::Script<TFormBolFat>([](TFormBolFat& f) { f.BitBtn2.Click(); });
  principale.Voce("Utilità/Parametri/Documenti/Fatture")->Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormSysFat").empty());
}

// "Importa" brings another series' parameters into the window only; the series being edited
// stays current and its file changes only with "OK".
TEST_F(SysFatWinTest, ImportTakesAnotherSeriesIntoTheWindowOnly) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(1);  // series B: its own file
  ImpostaParametriDefault();
  ParametriDocumento.NomeDocumento = "Fattura B";
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  ImpostaBollettario(2);  // series C
  ImpostaParametriDefault();
  ParametriDocumento.NomeDocumento = "Fattura C";
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  const std::string fileC = CreaNomeFileSysDoc(1);
  LeggiParametriDocumento(fileC);  // the first load fills the layout slots and writes them back
  // Taken after the load that may rewrite the file, so the comparison at the end sees changes made
  // by the window alone.
  const std::string primaC = qortest::ReadFileBytes(fileC);
  for (bool conferma : {false, true}) {
    SCOPED_TRACE(conferma);
    ModalDriver::Reset();
    // Three windows are nested here: the parameters window, then the series chooser and the
    // question, both raised by "Importa". The inner scripts must be registered before that click.
    qortest::Script<TFormSysFat>([conferma](TFormSysFat& f) {
      EXPECT_TRUE(f.BitBtn_Importa.Visible);
      qortest::Script<TFormBolFat>([](TFormBolFat& c) {
        c.RadioGroup1.ItemIndex = 1;  // B
        c.BitBtn1.Click();
      });
      ModalDriver::Script("TFormDomand", [conferma](TForm& d) {
        EXPECT_NE(d.RecordText().find("Confermi importazione dati del bollettario B"), std::string::npos);
        auto& q = static_cast<TFormDomand&>(d);
        if (conferma)
          q.Button1_si.Click();
        else
          q.Button2_no.Click();
      });
      f.BitBtn_Importa.Click();
      // The import has to make B current to read its file. This checks that C is current again
      // while the window is still open, whichever answer was given; otherwise "OK" would write to
      // B's file.
      EXPECT_EQ(LeggiBollettario(), 2);  // C again
      EXPECT_EQ(ParametriDocumento.NomeDocumento, conferma ? "Fattura B" : "Fattura C");
      f.BitBtn_Annulla.Click();
    });
    ApriParametriDocumento(1);
    EXPECT_EQ(qortest::ReadFileBytes(fileC), primaC);  // "Annulla": C's file as it was
  }
}

}  // namespace

namespace {

// The e-mail page saves its texts to a ".Tem" file and reads them back.
TEST_F(SysFatWinTest, EmailTextsSavedAndReadFromTemFiles) {
  // Chooses the system file dialogs, which are the ones the two scripts below answer.
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    // The name is given without an extension; the file found at the end is Saluti.Tem, so the save
    // adds it.
    static_cast<TSaveDialog&>(d).FileName = dir + "Saluti";
    return true;
  });
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = dir + "Saluti.Tem";
    return true;
  });
  Apri(1, [](TFormSysFat& f) {
    f.PageControl1.SelectPage(f.TabSheet_Email.PageIndex());
    f.Edit_Oggetto.Text = "Auguri";
    f.RichEdit1.Text = "Buone feste";
    f.BitBtn_Salva.Click();
    // Both texts are emptied before reading, so finding them again proves that they came from the
    // file and were not just left in the controls.
    f.Edit_Oggetto.Text = "";
    f.RichEdit1.Text = "";
    f.BitBtn_Leggi.Click();
    EXPECT_EQ(f.Edit_Oggetto.Text(), "Auguri");
    EXPECT_EQ(f.RichEdit1.Lines[0], "Buone feste");
    f.BitBtn_Annulla.Click();
  });
  EXPECT_TRUE(FileExists(dir + "Saluti.Tem"));
  // Saving to a ".Tem" file is separate from saving the parameters: the window is closed with
  // "Annulla", so the e-mail file of the kind is not written.
  EXPECT_FALSE(FileExists(dir + "RisFatDatiEmail.dat"));
}

// Every parameter control, changed, goes into the parameters and comes back in a new window; and
// every row of the binding table is needed for that (the table without any one row loses a
// control). The number edits are checked by value: a typed "7" comes back formatted.
TEST_F(SysFatWinTest, OgniControlloFaIlGiroDeiParametri) {
  size_t n = 0;
  const auto* legami = TFormSysFat::Legami(n);
  // The rows whose loss some kind notices (a control hidden in one kind shows in the other).
  std::vector<bool> necessaria(n, false);
  for (int tipo : {1, 5}) {
    SCOPED_TRACE(tipo);
    // Shows the controls that depend on this option, so that they are tested and not excluded as
    // hidden.
    OpzioniComuni.ComandiRiservati = true;
    DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
    ParametriDocumento = RecParametriDocumento{};
    const RecParametriDocumento prima = ParametriDocumento;
    // Fills a form from ParametriDocumento without opening it. Kind and archive come first because
    // the filling goes by them.
    auto apri = [tipo](TFormSysFat& f) {
      f.Tipo = tipo;
      f.Archivio = tipo == 5 ? ArchFornitori : ArchClienti;
      f.RiempiControlli();
    };
    // Round -1 uses the whole table and must lose nothing. The following rounds leave out one row
    // at a time, and the control bound by that row should then fail to come back.
    for (int tolta = -1; tolta < static_cast<int>(n); ++tolta) {
      SCOPED_TRACE(tolta);
      // The record starts from its defaults in each round. A value left by the round before would
      // reach the second form even with its row missing, and the row would look unneeded.
      ParametriDocumento = prima;
      // a is the form that gets changed, b is filled again from the record, and nuova stays as
      // first filled to give the starting text of the numbers.
      TFormSysFat a, b, nuova;
      apri(a);
      apri(b);
      apri(nuova);
      // Not parameters of the kind: the e-mail page, the help notes, the print preview choice, the
      // editor of a grid row; nor the hidden controls that the kind keeps at its own value.
      std::set<const TControl*> escluse = {&a.Edit_Oggetto, &a.CheckBox_Cc,    &a.Edit_Cc,     &a.CheckBox_Ccn,
                                           &a.Edit_Ccn,     &a.CheckBox_Aiuto, &a.CheckBox14,  &a.RadioButton_Si,
                                           &a.RadioButton_No};
      for (const TControl* c : std::initializer_list<const TControl*>{&a.RadioGroup5, &a.RadioGroup6,
                                                                       &a.CheckBox10, &a.CheckBox_1Dif2Imm})
        if (!c->Visible) escluse.insert(c);
      using F = TFormSysFat;
      TEdit F::* const numeri[] = {&F::Edit2,  &F::Edit3,  &F::Edit5,  &F::Edit22, &F::Edit4,
                                   &F::Edit6,  &F::Edit10, &F::Edit11, &F::Edit12, &F::Edit17,
                                   &F::Edit18, &F::Edit19, &F::Edit20, &F::Edit21, &F::Edit7};
      for (auto m : numeri) escluse.insert(&(a.*m));
      auto copia = [&] {
        // As with an item archive that holds the CONAI field.
        a.RadioGroup_SpV.Visible = true;
        for (size_t j = 0; j < n; ++j)
          if (static_cast<int>(j) != tolta) legami[j].Copia(a, ParametriDocumento);
      };
      auto persi = qortest::ControlliPersi(a, b, copia, [&] { b.RiempiControlli(); }, escluse);
      // The numbers: each typed anew in the first window must show changed in the second.
      for (auto m : numeri) (a.*m).Text = "7";
      copia();
      b.RiempiControlli();
      for (auto m : numeri)
        if ((b.*m).Text == (nuova.*m).Text) persi.push_back((a.*m).Name + " (numero)");
      if (tolta < 0)
        EXPECT_EQ(persi, std::vector<std::string>{});
      else if (!persi.empty())
        necessaria[static_cast<size_t>(tolta)] = true;
    }
  }
  for (size_t j = 0; j < n; ++j) EXPECT_TRUE(necessaria[j]) << "riga " << j << " del legame non controllata";
  ParametriDocumento = RecParametriDocumento{};
}

}  // namespace
