// The document number window over a real document set: proposals, the checks of a typed number,
// the recipient shown for it, captions and enabling by kind and mode, series and runs of
// insertions.
#include "documents/qonumfat.h"

#include <gtest/gtest.h>

#include "archive/qoDocFile.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "documents/qofattm3.h"
#include "documents/qonumfatForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "support/SlotInfoMu.h"
#include "support/DocumentoProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

using qortest::ReadFileBytes;
using qortest::ReadLines;

class NumFatTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    fattura_ = ApriCancellaFattura;
    ddt_ = ApriCancellaDdt;
    SetSleepHook([](int) {});
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.TipoDocAttivo = 1;
  }
  void TearDown() override {
    ApriCancellaFattura = fattura_;
    ApriCancellaDdt = ddt_;
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // The last number of a series of the current kind and year.
  static void UltimoNumero(int serie, int32_t n) {
    ImpostaBollettario(serie);
    DocAttivo.NumDocAttivo = n;
    ScriviUltimoNumero();
  }
  // A stored document of the current kind at number n of the series, raising the last number.
  static void Documento(int serie, int32_t n, const std::string& nome, int32_t destinatario, uint8_t aggiornamenti) {
    ImpostaBollettario(serie);
    ASSERT_TRUE(qortest::DocumentoProva(n)
                    .Destinatario(destinatario, nome)
                    .Testata([=](RecTestataDoc& t) { t.Aggiornamenti = aggiornamenti; })
                    .Salva());
  }
  TApriCancellaDocumento fattura_, ddt_;  // the windows registered, put back after each test
  static RecBollettari& Tabella() { return Bollettari[LeggiIndiceTipoDoc()]; }
  static void Finestra(std::function<void(TFormNumFat&)> fn) {
    qortest::Script<TFormNumFat>([fn](TFormNumFat& f) { fn(f); });
  }
  static std::vector<std::string> Domande() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(NumFatTest, InsertProposesTheNextNumberOfTheDefaultSeriesAndQuestionsALargeGapAfterOk) {
  UltimoNumero(1, 41);
  UltimoNumero(0, 7);
  Tabella().BollettarioPredefinito = 1;  // series B
  Finestra([](TFormNumFat& f) {
    EXPECT_EQ(f.Caption, "Seleziona Anno e N. progressivo: Fattura");
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 1);
    EXPECT_EQ(f.SpinEdit1.Value, 42);
    EXPECT_EQ(f.SpinEdit2.Value, 2024);
    EXPECT_EQ(f.BitBtn1.Caption, "&Inserisci");
    EXPECT_EQ(f.BitBtn1.Hint, "Consente l'inserimento di un nuovo documento");
    EXPECT_TRUE(f.BitBtn1.Enabled);
    // The number is locked until "cambia N." is ticked, which shows the counter's button.
    EXPECT_FALSE(f.SpinEdit1.Enabled);
    EXPECT_FALSE(f.BitBtn3.Visible);
    f.CheckBox_Mod.Checked = true;
    EXPECT_TRUE(f.SpinEdit1.Enabled);
    EXPECT_TRUE(f.BitBtn3.Visible);
    f.SpinEdit1.Value = 150;
    EXPECT_TRUE(Domande().empty()) << "the gap is questioned only after OK";
    f.BitBtn1.Click();
  });
  Rispondi(false);
  EXPECT_TRUE(ChiediNumeroDocumento(false, false, false, "", 0));
  EXPECT_EQ(Domande(), std::vector<std::string>{"Attenzione! Nel numero progressivo esiste un salto di 108. Continuo"});
  EXPECT_EQ(DocAttivo.NumDocAttivo, 42);
  EXPECT_EQ(LeggiBollettario(), 1);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2024);
}

TEST_F(NumFatTest, GapsAndHugeNumbers) {
  struct Caso {
    int32_t numero;
    bool ok, si;
    int32_t atteso;
    std::vector<std::string> domande;
  } casi[] = {
      {142, true, true, 142, {}},  // a gap of 100 is not questioned
      {143, true, true, 143, {"Attenzione! Nel numero progressivo esiste un salto di 101. Continuo"}},
      {143, true, false, 42, {"Attenzione! Nel numero progressivo esiste un salto di 101. Continuo"}},
      // Above 999999 the question comes at once, at the typing; No puts the proposal back.
      {1000000, false, false, 42, {"Attenzione! Numero progressivo troppo grande. Continuo"}},
      {999999, false, true, 999999, {}},
  };
  UltimoNumero(0, 41);
  for (const auto& c : casi) {
    SCOPED_TRACE(c.numero);
    ModalDriver::Reset();
    if (!c.domande.empty()) Rispondi(c.si);
    int32_t mostrato = 0;
    Finestra([&](TFormNumFat& f) {
      f.CheckBox_Mod.Checked = true;
      f.SpinEdit1.Value = c.numero;
      mostrato = f.SpinEdit1.Value;
      (c.ok ? f.BitBtn1 : f.BitBtn2).Click();
    });
    EXPECT_EQ(ChiediNumeroDocumento(false, false, false, "", 0), c.ok);
    EXPECT_EQ(Domande(), c.domande);
    EXPECT_EQ(c.ok ? DocAttivo.NumDocAttivo : mostrato, c.atteso);
  }
}

TEST_F(NumFatTest, ModifyModeProposesTheLastNumberAndConfirmsOnlyStoredDocuments) {
  Documento(0, 41, "Bianchi", 5, 0);
  Documento(0, 42, "Rossi & Figli", 7, 0);
  struct Caso {
    int32_t numero, atteso;  // number typed, expected recipient
    bool nome, ok;
  } casi[] = {
      {42, 0, true, true}, {43, 0, false, false}, {42, 7, true, true}, {41, 7, true, false}, {43, 7, false, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.numero) + " " + std::to_string(c.atteso));
    ModalDriver::Reset();
    Finestra([&](TFormNumFat& f) {
      EXPECT_EQ(f.SpinEdit1.Value, 42);
      EXPECT_FALSE(f.CheckBox_Mod.Visible);
      EXPECT_TRUE(f.SpinEdit1.Enabled);
      f.SpinEdit1.Value = c.numero;
      EXPECT_EQ(f.Label4.Visible, c.nome);
      if (c.numero == 42) {
        EXPECT_EQ(f.Label3.Caption, "Rossi && Figli");
      }
      EXPECT_EQ(f.BitBtn1.Caption, c.nome ? "&Modifica" : "&Inserisci");
      if (c.nome) {
        EXPECT_EQ(f.BitBtn1.Hint, "Modifica il documento");
      }
      EXPECT_EQ(f.BitBtn1.Enabled, c.ok);
    });
    EXPECT_FALSE(ChiediNumeroDocumento(true, false, false, "", c.atteso));
  }
}

// Another station saves under the proposal after the window made it: the window's next reading of
// the number finds that document and proposes the next free number, and confirming the number as
// proposed begins a new document there. A number the user types that holds a document opens it.
TEST_F(NumFatTest, ADocumentSavedUnderTheProposalMovesTheProposalOnWhileATypedNumberOpensIt) {
  Documento(0, 7, "Bianchi", 5, 0);
  Finestra([](TFormNumFat& f) {
    ASSERT_EQ(f.SpinEdit1.Value, 8);
    // The other station's save, between the proposal and the window's reading of the number.
    Documento(0, 8, "Verdi", 6, 0);
    Documento(0, 9, "Neri", 6, 0);
    f.AggiornaFinestraNumero();
    EXPECT_EQ(f.SpinEdit1.Value, 10);
    EXPECT_EQ(f.Label3.Caption, "");
    EXPECT_EQ(f.BitBtn1.Caption, "&Inserisci");
    f.BitBtn1.Click();
  });
  ASSERT_TRUE(ChiediNumeroDocumento(false, false, false, "", 0));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 10);
  EXPECT_TRUE(EntrataDoc.NumeroLibero);
  Finestra([](TFormNumFat& f) {
    ASSERT_EQ(f.SpinEdit1.Value, 10);
    f.CheckBox_Mod.Checked = true;
    f.SpinEdit1.Value = 8;
    EXPECT_EQ(f.Label3.Caption, "Verdi");
    EXPECT_EQ(f.BitBtn1.Caption, "&Modifica");
    f.BitBtn1.Click();
  });
  ASSERT_TRUE(ChiediNumeroDocumento(false, false, false, "", 0));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 8);
  EXPECT_FALSE(EntrataDoc.NumeroLibero);
}

// The keys a user types: the window opens in the year; Enter goes on to the number when it may
// be changed and then confirms; the option boxes are no stops on the way. The confirming button
// has its Alt letter.
TEST_F(NumFatTest, EnterGoesFromTheYearThroughTheNumberToTheConfirmation) {
  Documento(0, 42, "Rossi", 7, 0);
  const struct {
    bool modifica, cambiaNumero;
    int invii;  // Enters from the year to the confirmation
  } casi[] = {{false, false, 1}, {false, true, 2}, {true, false, 2}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.modifica) + std::to_string(c.cambiaNumero));
    ModalDriver::Reset();
    int invii = 0;
    Finestra([&](TFormNumFat& f) {
      EXPECT_EQ(f.ActiveControl, &f.SpinEdit2);
      EXPECT_EQ(AcceleratorOf(f.BitBtn1.Caption), c.modifica ? 'M' : 'I');
      if (c.cambiaNumero) f.CheckBox_Mod.Checked = true;
      f.ActiveControl->SetFocus();
      while (f.ModalResult == mrNone && invii < 5) {
        ++invii;
        f.ActiveControl->KeyDown(VK_RETURN, {});
        if (f.ModalResult == mrNone) {
          EXPECT_EQ(f.ActiveControl, &f.SpinEdit1);
        }
      }
    });
    EXPECT_TRUE(ChiediNumeroDocumento(c.modifica, false, false, "", 0));
    EXPECT_EQ(invii, c.invii);
  }
}

TEST_F(NumFatTest, PostedDocumentsShowTheWarningAndCancelOnlyForInvoicesAndDeliveryNotes) {
  for (uint32_t tipo = 1; tipo <= 7; ++tipo) {
    SCOPED_TRACE(tipo);
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = tipo;
    Documento(0, 1, "Verdi", 3, 2);
    Documento(0, 2, "Neri", 3, 0);
    const bool cancella = tipo == 1 || tipo == 2 || tipo == 5 || tipo == 6;
    Finestra([&](TFormNumFat& f) {
      f.SpinEdit1.Value = 1;
      EXPECT_EQ(f.JvXPButton1.Visible, cancella);
      EXPECT_EQ(f.Label_agg.Visible, cancella);
      EXPECT_EQ(f.BitBtn1.Caption, cancella ? "&Visualizza" : "&Modifica");
      // Without postings the button shows but the warning does not.
      f.SpinEdit1.Value = 2;
      EXPECT_EQ(f.JvXPButton1.Visible, cancella);
      EXPECT_FALSE(f.Label_agg.Visible);
      EXPECT_EQ(f.BitBtn1.Caption, "&Modifica");
    });
    EXPECT_FALSE(ChiediNumeroDocumento(true, false, false, "", 0));
  }
}

TEST_F(NumFatTest, CancellingThePostingsTurnsViewIntoModify) {
  Documento(0, 5, "Verdi", 3, 9);
  struct {
    uint32_t tipo;
    bool preimpostato, solo;
    int serie, anno;
    int32_t numero;
    int volte = 0;
  } chiamata;
  ApriCancellaFattura = [&](uint32_t tipo, bool p, bool s, int serie, int anno, int32_t numero) {
    chiamata = {tipo, p, s, serie, anno, numero, chiamata.volte + 1};
    // The cancellation clears the postings of the stored header.
    LeggiDocumento();
    TestataDoc.Aggiornamenti = 0;
    SalvaDocumento(false);
  };
  Finestra([](TFormNumFat& f) {
    f.SpinEdit1.Value = 5;
    EXPECT_EQ(f.BitBtn1.Caption, "&Visualizza");
    f.JvXPButton1.Click();
    EXPECT_EQ(f.BitBtn1.Caption, "&Modifica");
    EXPECT_FALSE(f.Label_agg.Visible);
  });
  ChiediNumeroDocumento(true, false, false, "", 0);
  EXPECT_EQ(chiamata.volte, 1);
  EXPECT_EQ(chiamata.tipo, 1u);
  EXPECT_TRUE(chiamata.preimpostato && chiamata.solo);
  EXPECT_EQ(chiamata.serie, 0);
  EXPECT_EQ(chiamata.anno, 2024);
  EXPECT_EQ(chiamata.numero, 5);

  // Delivery notes go to their own cancellation; with none registered the user is told.
  ModalDriver::Reset();
  ApriCancellaDdt = nullptr;
  DocAttivo.TipoDocAttivo = 2;
  Documento(0, 5, "Verdi", 3, 1);
  Finestra([](TFormNumFat& f) {
    f.SpinEdit1.Value = 5;
    f.JvXPButton1.Click();
  });
  ChiediNumeroDocumento(true, false, false, "", 0);
  ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, "Funzione non ancora disponibile");
  EXPECT_EQ(chiamata.volte, 1);
}

TEST_F(NumFatTest, SingleSeriesKindHidesTheSeriesAndOpensOnA) {
  UltimoNumero(0, 3);
  UltimoNumero(2, 30);
  Tabella().BollettarioUnicoOk = true;
  Tabella().BollettarioPredefinito = 2;
  ImpostaBollettario(2);
  Finestra([](TFormNumFat& f) {
    EXPECT_FALSE(f.RadioGroup1.Visible);
    EXPECT_FALSE(f.Button1_def.Visible);
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 0);
    EXPECT_EQ(f.SpinEdit1.Value, 4);
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ChiediNumeroDocumento(false, false, false, "", 0));
  EXPECT_EQ(LeggiBollettario(), 0);
  EXPECT_EQ(DocAttivo.NumDocAttivo, 4);
}

TEST_F(NumFatTest, AnnullaKeepsTheSeriesLastSelected) {
  UltimoNumero(2, 12);
  Finestra([](TFormNumFat& f) {
    EXPECT_EQ(f.RadioGroup1.Items.Count(), 6);
    EXPECT_EQ(f.RadioGroup1.Items[0], "Fatture");  // the shipped names, the letter when blank
    EXPECT_EQ(f.RadioGroup1.Items[3], "D");
    f.RadioGroup1.ItemIndex = 2;
    EXPECT_EQ(f.SpinEdit1.Value, 13) << "a change of series recomputes the proposal";
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ChiediNumeroDocumento(false, false, false, "", 0));
  EXPECT_EQ(LeggiBollettario(), 2);
}

TEST_F(NumFatTest, UpdatingTheCounterWritesTheNumberBeforeTheOneShown) {
  UltimoNumero(0, 41);
  Finestra([](TFormNumFat& f) {
    f.CheckBox_Mod.Checked = true;
    f.SpinEdit1.Value = 10;
    f.BitBtn3.Click();
    f.BitBtn2.Click();
  });
  ChiediNumeroDocumento(false, false, false, "", 0);
  ImpostaBollettario(0);
  EXPECT_EQ(ReadLines(CreaNomeFileDoc("NID", false)).at(0), "9");
  Finestra([](TFormNumFat& f) { EXPECT_EQ(f.SpinEdit1.Value, 10); });
  ChiediNumeroDocumento(false, false, false, "", 0);
}

TEST_F(NumFatTest, ARunOfInsertionsReopensOnTheSeriesAndYearOfTheFirst) {
  DocAttivo.AnnoLavoro = 2023;
  UltimoNumero(2, 20);
  DocAttivo.AnnoLavoro = 2024;
  Finestra([](TFormNumFat& f) {
    EXPECT_TRUE(f.CheckBox2.Visible);
    EXPECT_FALSE(f.CheckBox2.Checked);
    f.RadioGroup1.ItemIndex = 2;
    f.SpinEdit2.Value = 2023;
    EXPECT_EQ(f.SpinEdit1.Value, 21);
    f.CheckBox2.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ChiediNumeroDocumento(false, false, true, "", 0));
  EXPECT_TRUE(EntrataDoc.InserimentiInSuccessione);
  EXPECT_EQ(StatoNumFat.BollettarioRicordato, 2);
  EXPECT_EQ(StatoNumFat.AnnoRicordato, 2023);

  // The loop puts the current series back to the default in between.
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  Finestra([](TFormNumFat& f) {
    EXPECT_TRUE(f.CheckBox2.Checked);
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 2);
    EXPECT_EQ(f.SpinEdit2.Value, 2023);
    EXPECT_EQ(f.SpinEdit1.Value, 21);
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ChiediNumeroDocumento(false, false, true, "", 0));

  // Without a run the remembered values are forgotten.
  EntrataDoc.InserimentiInSuccessione = false;
  Finestra([](TFormNumFat& f) { f.BitBtn2.Click(); });
  ChiediNumeroDocumento(false, false, true, "", 0);
  EXPECT_EQ(StatoNumFat.BollettarioRicordato, -1);
  EXPECT_EQ(StatoNumFat.AnnoRicordato, -1);
}

TEST_F(NumFatTest, TheYearStaysWithinTheCenturyTheFileNamesCanTell) {
  DocAttivo.AnnoLavoro = 2124;
  Finestra([](TFormNumFat& f) {
    EXPECT_EQ(f.SpinEdit2.Value, 2093);
    f.SpinEdit2.Value = 1990;
    EXPECT_EQ(f.SpinEdit2.Value, 1994);
    f.BitBtn1.Click();
  });
  ChiediNumeroDocumento(false, false, false, "", 0);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 1994);
}

TEST_F(NumFatTest, DefaultMakesTheSelectedSeriesTheKindsDefaultAndSavesThePreferences) {
  Finestra([](TFormNumFat& f) {
    f.RadioGroup1.ItemIndex = 4;
    f.Button1_def.Click();
  });
  ChiediNumeroDocumento(false, false, false, "", 0);
  EXPECT_EQ(Tabella().BollettarioPredefinito, 4);
  EXPECT_EQ(ReadLines(PercorsoParametriUltima()).at(314 + 2 * LeggiIndiceTipoDoc() - 1), "4");
}

TEST_F(NumFatTest, PresetShowsTheCallersNumberAndSeries) {
  Documento(3, 8, "Gialli", 2, 0);
  ImpostaBollettario(3);
  DocAttivo.NumDocAttivo = 9;  // the wanted number plus one, in modify mode
  Finestra([](TFormNumFat& f) {
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 3);
    EXPECT_EQ(f.SpinEdit1.Value, 8);
    EXPECT_EQ(f.Label3.Caption, "Gialli");
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ChiediNumeroDocumento(true, true, false, "", 0));
  EXPECT_EQ(DocAttivo.NumDocAttivo, 8);
}

TEST_F(NumFatTest, ARefusedSharedLockReportsTheNumberAndOffersInsertion) {
  Documento(0, 42, "Rossi", 7, 0);
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  ImpostaBollettario(0);
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", CalcolaSlotDocumenti(), 10000);  // another station writes
  DocAttivo.NumDocAttivo = 43;
  Finestra([](TFormNumFat& f) {
    f.SpinEdit1.Value = 42;
    EXPECT_EQ(f.BitBtn1.Caption, "&Inserisci");
    EXPECT_FALSE(f.Label4.Visible);
  });
  ChiediNumeroDocumento(true, true, false, "", 0);
  const auto d = Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_NE(std::find(d.begin(), d.end(), "Errore: Nella lettura del documento N.42"), d.end());
}

}  // namespace
