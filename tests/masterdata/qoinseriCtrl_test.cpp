#include "masterdata/qoinseriCtrl.h"

#include <gtest/gtest.h>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "masterdata/InserProva.h"
#include "masterdata/qoCodFisForm.h"
#include "platform/os/Beep.h"

namespace qoinseriCtrl_test {

using qortest::InserProva;

// The shipped clients archive: 1 "Ragione Sociale" (45), 8 "CODICE" (5), 9 "Partita IVA" (11),
// 10 "Codice Fiscale" (16), 14 "Saldo Attuale" (10, a number), 16 "Data Ultima Fornitura" (10).
constexpr int kNome = 1, kCodice = 8, kPiva = 9, kCodFisc = 10, kSaldo = 14, kData = 16;

class ControlliTest : public InserProva {
 protected:
  void SetUp() override {
    InserProva::SetUp();
    a = ArchClienti;
  }
  RecArchivio* a = nullptr;
};

TEST_F(ControlliTest, ValuesAreFormattedByTheKindOfTheirFieldAndNeverCut) {
  Campo(a, kSaldo).NUMOK = 1;
  Campo(a, kSaldo).ARRNM = 10;  // two decimals
  Campo(a, kData).NUMOK = 2;
  Campo(a, kNome).ARRNM = 1;
  struct Caso {
    int campo, lunghezza;
    bool senzaSpazi;
    const char* valore;
    const char* atteso;
  };
  const Caso casi[] = {
      {kSaldo, 10, false, "1234,5", "1 234,50"},
      // Longer than the field: the thousands separators go, then the cut.
      {kSaldo, 8, false, "1234567", "1234567"},
      {kSaldo, 10, false, "", ""},
      {kData, 10, false, "1/2/2024", "01/02/2024"},
      {kData, 8, false, "1/2/2024", "01/02/24"},
      {kData, 8, false, "", ""},
      {kNome, 45, false, "mario rossi", "MARIO ROSSI"},
      {kNome, 5, false, "mario rossi", "MARIO ROSSI"},  // longer than the field: for the caller to refuse
      {kPiva, 11, true, "0123 4560 017", "01234560017"},
      // Blanks stay while the value fits.
      {kPiva, 13, true, "0123 4560 017", "0123 4560 017"},
      {kPiva, 11, false, "0123 4560 017", "0123 4560 017"},
  };
  for (const Caso& c : casi) {
    Campo(a, c.campo).LunghCampo = c.lunghezza;
    EXPECT_EQ(FormattaValoreCampo(a, c.campo, c.valore, c.senzaSpazi), c.atteso) << c.campo << " " << c.valore;
  }
  // A bad number is reported and left as typed.
  ModalDriver::Reset();
  EXPECT_EQ(FormattaValoreCampo(a, kSaldo, "12x", false), "12x");
  EXPECT_EQ(Mostrati("Numero \"12x\" errato"), 1);
}

TEST_F(ControlliTest, FiscalChecksByField) {
  struct Caso {
    bool piva, codFisc;
    const char* valore;
    const char* dopo;
    const char* messaggio;
  };
  const Caso casi[] = {
      {true, false, "01234560017", "01234560017", ""},
      // A refused number says what is wrong with it.
      {true, false, "01234560018", "01234560018", "Partita IVA errata: l'ultima cifra (di controllo) non corrisponde alle altre"},
      {true, false, "0123456001", "0123456001", "Partita IVA errata: deve avere 11 cifre, ne ha 10"},
      {true, false, "0123456001A", "0123456001A", "Partita IVA errata: deve avere solo cifre"},
      {true, false, "12345671015", "12345671015", "Partita IVA errata: il codice dell'ufficio (cifre 8-10, 101) non esiste"},
      {true, false, "0123456 0017", "0123456 0017", ""},  // blanks are not counted
      {false, true, "RSSMRA80A01H501U", "RSSMRA80A01H501U", ""},
      {false, true, "rssmra80a01h501u", "RSSMRA80A01H501U", ""},
      {false, true, "RSSMRA80A01H501X", "RSSMRA80A01H501X", "Codice Fiscale errato"},
      {false, true, "01234560017", "01234560017", ""},  // a company's VAT number
      {false, true, "01234560018", "01234560018", "Codice Fiscale errato"},
      {true, true, "01234560017", "01234560017", ""},
      {true, true, "RSSMRA80A01H501U", "RSSMRA80A01H501U", ""},
      {true, true, "RSSMRA80A01H501X", "RSSMRA80A01H501X", "Dati Fiscali errati"},
      {true, false, "", "", ""},
      {false, false, "anything", "anything", ""},
  };
  for (const Caso& c : casi) {
    std::string v = c.valore;
    EXPECT_EQ(ControllaDatiFiscali(v, c.piva, c.codFisc), c.messaggio) << c.valore << " " << c.piva << c.codFisc;
    EXPECT_EQ(v, c.dopo) << c.valore;
  }
}

TEST_F(ControlliTest, CurrentCellIsCleanedCheckedAndTheCursorAdvancesOnlyWhenAllIsWell) {
  a->DAT.ControllarePivaOk = a->DAT.ControllareCFisOk = true;
  TFormInser& f = Apri(a, ModoElemInserisci);
  ASSERT_EQ(f.CampoPiva, kPiva);
  ASSERT_EQ(f.CampoCodFisc, kCodFisc);

  // Control characters, double blanks and outer blanks go; the modified flag as asked.
  Digita(f, kNome, "  Rossi\t  Mario  ");
  ControlliCampo::ControllaCampoCorrente(f, true, true);
  EXPECT_EQ(Valore(f, kNome), "Rossi Mario");
  EXPECT_EQ(f.StringGridk1.Cells(0, kNome - 1), "Rossi Mario");
  EXPECT_TRUE(f.Modificato);
  EXPECT_EQ(f.StringGridk2.Row, f.RigaCampo(kNome) + 1);

  // "+" takes the value above, except on the first row.
  ASSERT_EQ(f.RigaCampo(kNome), 0);
  Digita(f, kNome + 1, "+");
  ControlliCampo::ControllaCampoCorrente(f, false, false);
  EXPECT_EQ(Valore(f, kNome + 1), "Rossi Mario");
  Digita(f, kNome, "+");
  ControlliCampo::ControllaCampoCorrente(f, false, false);
  EXPECT_EQ(Valore(f, kNome), "+");

  // A fiscal error is shown, keeps the cursor and leaves the value to be saved.
  ModalDriver::Reset();
  Digita(f, kPiva, "01234560018");
  ControlliCampo::ControllaCampoCorrente(f, true, true);
  EXPECT_EQ(Errori("Partita IVA errata: l'ultima cifra (di controllo) non corrisponde alle altre"), 1);
  EXPECT_EQ(f.StringGridk2.Row, f.RigaCampo(kPiva));
  EXPECT_EQ(Valore(f, kPiva), "01234560018");
  // The keyboard is back in the refused value's cell, whatever the message box left focused.
  EXPECT_EQ(f.ActiveControl, &f.StringGridk2);
  EXPECT_EQ(f.StringGridk2.Col, 2);
  Digita(f, kCodFisc, "rssmra80a01h501u");
  ControlliCampo::ControllaCampoCorrente(f, true, true);
  EXPECT_EQ(Valore(f, kCodFisc), "RSSMRA80A01H501U");
  EXPECT_EQ(f.StringGridk2.Row, f.RigaCampo(kCodFisc) + 1);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  // The VAT field loses its blanks.
  Digita(f, kPiva, "0123 4560 017");
  ControlliCampo::ControllaCampoCorrente(f, false, false);
  EXPECT_EQ(Valore(f, kPiva), "01234560017");
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);

  // Without the options the fields are not checked.
  a->DAT.ControllarePivaOk = a->DAT.ControllareCFisOk = false;
  TFormInser& g = Apri(a, ModoElemModifica);
  EXPECT_EQ(g.CampoPiva, -1);
  Digita(g, kPiva, "01234560018");
  ControlliCampo::ControllaCampoCorrente(g, true, true);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
}

TEST_F(ControlliTest, OneFieldForBothFiscalChecks) {
  // The tax-code role played by the VAT field.
  a->DAT.CorrCampiDef[10] = kPiva;
  a->DAT.ControllarePivaOk = a->DAT.ControllareCFisOk = true;
  TFormInser& f = Apri(a, ModoElemInserisci);
  ASSERT_EQ(f.CampoPiva, f.CampoCodFisc);
  Campo(a, kPiva).LunghCampo = 16;
  for (const char* v : {"01234560017", "RSSMRA80A01H501U"}) {
    Digita(f, kPiva, v);
    ControlliCampo::ControllaCampoCorrente(f, false, false);
  }
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 0u);
  Digita(f, kPiva, "RSSMRA80A01H501X");
  ControlliCampo::ControllaCampoCorrente(f, false, false);
  EXPECT_EQ(Errori("Dati Fiscali errati"), 1);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
}

TEST_F(ControlliTest, DuplicateControlFieldInInsertMode) {
  int32_t codice = 0;
  std::string t(LunghezzaRigaVuota, ' ');
  ScriviCampo(a, t, "ROSSI", kNome);
  ASSERT_GE(AggiungiAnagrafica(a, t, codice), 0);
  ASSERT_TRUE(CaricaArchivio(a, "CLIENTI", false, true));
  a->DAT.CAMPO_EL_CONTR = kNome;
  a->DAT.ContrDuplInserOk = true;
  TFormInser& f = Apri(a, ModoElemInserisci);
  EXPECT_EQ(f.StringGridk2.Cells(1, f.RigaCampo(kNome)), "* " + LeggiNomeCampo(a, kNome));
  Digita(f, kNome, "rossi");
  ControlliCampo::ControllaCampoCorrente(f, true, true);
  EXPECT_EQ(Errori("ATTENZIONE, campo duplicato"), 1);
  EXPECT_EQ(f.StringGridk2.Row, f.RigaCampo(kNome));
  Digita(f, kNome, "Bianchi");
  ControlliCampo::ControllaCampoCorrente(f, true, true);
  EXPECT_EQ(Errori("ATTENZIONE, campo duplicato"), 1);
  EXPECT_EQ(f.StringGridk2.Row, f.RigaCampo(kNome) + 1);
}

// Leaving the row of a field with an edit rule, after changing its value from "Vecchio".
TEST_F(ControlliTest, EditRulesWhenLeavingARow) {
  const std::string nonModificabile = "Campo \"Ragione Sociale\" non modificabile (sbloccabile da Archivi ... Dati Campi)";
  const std::string obbligatorio = "Campo \"Ragione Sociale\" obbligatorio";
  struct Caso {
    int modo, modif;
    bool controlla;
    const char* nuovo;
    int risposta;  // -1 no question expected, else the answer (1 Si)
    const char* resta;
    const char* errore;
  };
  const Caso casi[] = {
      // Rule 2 always, in both modes.
      {ModoElemModifica, 2, false, "Nuovo", -1, "Vecchio", nonModificabile.c_str()},
      {ModoElemInserisci, 2, false, "Nuovo", -1, "Vecchio", nonModificabile.c_str()},
      {ModoElemModifica, 2, true, "Vecchio", -1, "Vecchio", ""},
      // Rules 1 and 4 ask in modify mode, and only with "Controlla".
      {ModoElemModifica, 1, true, "Nuovo", 0, "Vecchio", ""},
      {ModoElemModifica, 1, true, "Nuovo", 1, "Nuovo", ""},
      {ModoElemModifica, 4, true, "Nuovo", 0, "Vecchio", ""},
      {ModoElemModifica, 1, false, "Nuovo", -1, "Nuovo", ""},
      {ModoElemInserisci, 1, true, "Nuovo", -1, "Nuovo", ""},
      // Rule 3: a blank value left behind.
      {ModoElemModifica, 3, true, "", -1, "", obbligatorio.c_str()},
      {ModoElemInserisci, 3, true, "", -1, "", obbligatorio.c_str()},
      {ModoElemInserisci, 3, false, "", -1, "", ""},
      {ModoElemInserisci, 3, true, "x", -1, "x", ""},
      {ModoElemModifica, 0, true, "Nuovo", -1, "Nuovo", ""},
  };
  for (const Caso& c : casi) {
    Campo(a, kNome).MODIF = c.modif;
    TFormInser& f = Apri(a, c.modo);
    f.CheckBox6.Checked = c.controlla;
    // The value stands before the cursor arrives; each move runs the rules of the row left.
    const int r = f.RigaCampo(kNome);
    f.StringGridk2.Row = r + 1;
    f.ScriviCampoGriglia(kNome, "Vecchio");
    f.StringGridk2.Row = r;
    EXPECT_EQ(f.RigaIngresso, r);
    EXPECT_EQ(f.ValoreIngresso, "Vecchio");
    ModalDriver::Reset();
    if (c.risposta >= 0) Rispondi(c.risposta == 1);
    f.StringGridk2.Cells(2, r) = c.nuovo;
    f.StringGridk2.Row = r + 1;
    const std::string caso = std::to_string(c.modo) + "/" + std::to_string(c.modif) + "/" + c.nuovo;
    EXPECT_EQ(Valore(f, kNome), c.resta) << caso;
    if (std::string(c.resta) == "Vecchio") {
      EXPECT_EQ(f.StringGridk1.Cells(0, kNome - 1), "Vecchio") << caso;
    }
    EXPECT_EQ(Mostrati("Confermi variazione"), c.risposta >= 0 ? 1 : 0) << caso;
    if (*c.errore)
      EXPECT_EQ(Errori(c.errore), 1) << caso;
    else
      EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), c.risposta >= 0 ? 1u : 0u) << caso;
    EXPECT_EQ(f.RigaIngresso, f.RigaCampo(kNome) + 1) << caso;
    EXPECT_EQ(ModalDriver::PendingScripts(), 0) << caso;
  }
}

TEST_F(ControlliTest, FieldNotToBeEnteredIsEmptiedInInsertModeWithControlla) {
  Campo(a, kNome).MODIF = 4;
  struct Caso {
    int modo;
    bool controlla;
    bool svuotato;
  };
  for (const Caso& c : {Caso{ModoElemInserisci, true, true}, Caso{ModoElemInserisci, false, false},
                        Caso{ModoElemModifica, true, false}}) {
    TFormInser& f = Apri(a, c.modo);
    f.CheckBox6.Checked = c.controlla;
    ModalDriver::Reset();
    Digita(f, kNome, "x");
    ControlliCampo::ControllaCampoDaNonInserire(f);
    EXPECT_EQ(Valore(f, kNome), c.svuotato ? "" : "x") << c.modo << c.controlla;
    EXPECT_EQ(Errori("Campo \"Ragione Sociale\" da non inserire"), c.svuotato ? 1 : 0);
  }
}

TEST_F(ControlliTest, LengthLabelTurnsAquaAndBeepsWhileGrowingPastTheLength) {
  TFormInser& f = Apri(a, ModoElemInserisci);
  Campo(a, kCodice).LunghCampo = 5;
  ResetBeepCount();
  struct Passo {
    const char* testo;
    const char* etichetta;
    bool acqua;
    int beep;
  };
  const Passo passi[] = {{"1234", "Lung. 4/5", false, 0},  {"12345", "Lung. 5/5", false, 0},
                         {"123456", "Lung. 6/5", true, 1}, {"1234567", "Lung. 7/5", true, 2},
                         {"123456", "Lung. 6/5", true, 2}, {"12", "Lung. 2/5", false, 2}};
  for (const Passo& p : passi) {
    Digita(f, kCodice, p.testo);
    f.AggiornaEtichettaLunghezza();
    EXPECT_EQ(std::string(f.Label3.Caption), p.etichetta);
    EXPECT_EQ(f.Label3.Color, p.acqua ? static_cast<TColor>(0xFFFF00) : ColoriFinestre.ColoreSfondo) << p.testo;
    EXPECT_EQ(BeepCount(), p.beep) << p.testo;
  }
  Campo(a, kCodice).LunghCampo = 2000;
  Digita(f, kCodice, std::string(1234, 'x'));
  f.AggiornaEtichettaLunghezza();
  EXPECT_EQ(std::string(f.Label3.Caption), "Lung. 1 234/2000");
}

class FormuleTest : public ControlliTest {
 protected:
  void SetUp() override {
    ControlliTest::SetUp();
    // Two numbers and a text to play with.
    for (int n : {kSaldo, kSaldo + 1}) {
      Campo(a, n).NUMOK = 1;
      Campo(a, n).ARRNM = 0;
    }
  }
  TFormInser& Con(std::initializer_list<std::pair<int, const char*>> formule) {
    for (auto [n, formula] : formule) Campo(a, n).LFORM = formula;
    return Apri(a, ModoElemInserisci);
  }
};

TEST_F(FormuleTest, FieldTokensTodayAndTheLeadingRules) {
  const std::string oggi = FormattaDataOggi();
  struct Caso {
    const char* formula;
    const char* saldo;  // value of "Saldo Attuale" (and "Fatturato Complessivo", the next field)
    const char* prima;  // value of the formula field ("Codice Fiscale", a text; "Fido Concesso" a number)
    bool numero;
    std::string atteso;
  };
  const Caso casi[] = {
      {"[saldo attuale]*2", "4", "", true, "8"},
      {"[SALDO ATTUALE]*2", "", "", true, ""},  // an empty number counts as 0: 0 is left empty
      {"[Ragione Sociale] & co", "", "", false, "ROSSI & CO"},
      {"#[RAGIONE SOCIALE]", "", "", false, "ROSSI"},
      {"#[RAGIONE SOCIALE]", "", "Bianchi", false, "Bianchi"},
      {"RISPOS[SALDO ATTUALE]-3", "5", "9", true, "2"},
      {"RISPOS[SALDO ATTUALE]-3", "3", "9", true, "9"},
      {"RISPOS[SALDO ATTUALE]-3", "1", "9", true, "9"},
      {"COD(ABCDEFGHIJK)[SALDO ATTUALE]", "12", "", true, "BC"},
      {"[SALDO ATTUALE]*(2", "4", "", true, "4*(2"},  // a syntax error leaves the substituted text
      {"[DATA OGGI] [RAGIONE SOCIALE]", "", "", false, oggi + " ROSSI"},
      {"[SALDO ATTUALE] [NESSUNO]", "7", "", false, "7 [NESSUNO]"},
  };
  for (const Caso& c : casi) {
    const int campo = c.numero ? 18 : kCodFisc;
    Campo(a, 18).NUMOK = 1;
    Campo(a, 18).ARRNM = 0;
    Campo(a, kCodFisc).LFORM = Campo(a, 18).LFORM = "";
    TFormInser& f = Con({{campo, c.formula}});
    Digita(f, kNome, "ROSSI");
    Digita(f, kSaldo, c.saldo);
    Digita(f, campo, c.prima);
    ControlliCampo::CalcolaFormule(f);
    EXPECT_EQ(Valore(f, campo), c.atteso) << c.formula << " / " << c.saldo;
    if (c.atteso != c.prima) {
      EXPECT_EQ(f.StringGridk1.Cells(0, campo - 1), c.atteso) << c.formula;
    }
  }
}

TEST_F(FormuleTest, FormulasFeedingEachOtherStopAfter61Passes) {
  TFormInser& f = Con({{kSaldo, "[FATTURATO COMPLESSIVO]+1"}, {kSaldo + 1, "[SALDO ATTUALE]+1"}});
  ControlliCampo::CalcolaFormule(f);
  // 61 passes, as when the record is saved.
  EXPECT_EQ(Valore(f, kSaldo), "121");
  EXPECT_EQ(Valore(f, kSaldo + 1), "122");
  std::string t(LunghezzaRigaVuota, ' ');
  RicalcolaFormule(a, t);
  std::string c;
  EstraiCampoRecordTrim(a, t, kSaldo, c);
  EXPECT_EQ(c, "121");
  // A chain settles at once.
  TFormInser& g = Con({{kSaldo, "[FATTURATO COMPLESSIVO]+1"}, {kSaldo + 1, "5"}});
  Digita(g, kSaldo + 1, "5");
  ControlliCampo::CalcolaFormule(g);
  EXPECT_EQ(Valore(g, kSaldo), "6");
}

TEST_F(FormuleTest, TheWindowAndTheSavedRecordAgreeWhereTheirRulesDo) {
  const char* formule[] = {"[SALDO ATTUALE]*2+1", "RISPOS[SALDO ATTUALE]-10", "#[SALDO ATTUALE]", "COD(ABCDEFGHIJK)7,5"};
  for (const char* formula : formule) {
    TFormInser& f = Con({{kSaldo + 1, formula}});
    Digita(f, kSaldo, "6");
    Digita(f, kSaldo + 1, "3");
    const std::string finestra = ControlliCampo::CalcolaFormulaCampo(f, kSaldo + 1, "3", formula);
    std::string t(LunghezzaRigaVuota, ' ');
    ScriviCampo(a, t, "6", kSaldo);
    ScriviCampo(a, t, "3", kSaldo + 1);
    EXPECT_EQ(finestra, CalcolaFormulaCampo(kSaldo + 1, "3", formula, a, t)) << formula;
  }
}

TEST_F(FormuleTest, FormulasRunWhenACellIsCheckedInInsertAndModifyModeOnly) {
  Campo(a, kSaldo + 1).LFORM = "[SALDO ATTUALE]*10";
  for (int modo : {ModoElemInserisci, ModoElemModifica, ModoElemVisualizza}) {
    TFormInser& f = Apri(a, modo);
    Digita(f, kSaldo, "2");
    ControlliCampo::ControllaCampoCorrente(f, false, false);
    EXPECT_EQ(Valore(f, kSaldo + 1), modo == ModoElemVisualizza ? "" : "20") << modo;
  }
}

TEST_F(FormuleTest, AFormulaStillFillsAFieldThatMayNotBeTyped) {
  Campo(a, kSaldo + 1).MODIF = 2;
  TFormInser& f = Con({{kSaldo + 1, "[SALDO ATTUALE]*10"}});
  const int r = f.RigaCampo(kSaldo + 1);
  Digita(f, kSaldo, "3");
  // The cursor stands on the computed field, Enter computes and advances: no complaint.
  f.StringGridk2.Row = r;
  ControlliCampo::ControllaCampoCorrente(f, true, true);
  EXPECT_EQ(f.StringGridk2.Row, r + 1);
  EXPECT_EQ(Valore(f, kSaldo + 1), "30");
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 0u);
  // Typed, it goes back.
  f.StringGridk2.Row = r;
  f.StringGridk2.Cells(2, r) = "99";
  f.StringGridk2.Row = r + 1;
  EXPECT_EQ(Valore(f, kSaldo + 1), "30");
  EXPECT_EQ(Errori("Campo \"Fatturato Complessivo\" non modificabile (sbloccabile da Archivi ... Dati Campi)"), 1);
}

// Elements whose automatic-code field holds these texts.
class CodiciTest : public ControlliTest {
 protected:
  void Elementi(const std::vector<const char*>& codici) {
    for (const char* c : codici) {
      std::string t(LunghezzaRigaVuota, ' ');
      ScriviCampo(a, t, c, kCodice);
      int32_t codice = 0;
      ASSERT_GE(AggiungiAnagrafica(a, t, codice), 0);
    }
    ASSERT_TRUE(CaricaArchivio(a, "CLIENTI", false, true));
  }
};

TEST_F(CodiciTest, AutomaticCodeIsTheHighestNumberPlusOnePadded) {
  struct Caso {
    std::vector<const char*> codici;
    int lunghezzaAut, lunghezzaCampo;
    const char* atteso;
  };
  const Caso casi[] = {
      {{}, 4, 5, "0001"},
      {{"A12", "0007", "15"}, 4, 5, "0016"},
      {{"0007", "15"}, 6, 5, "00016"},  // the field's length is the smaller
      // Codes with more leading digits than the length are not counted.
      {{"12345", "0042"}, 4, 5, "0043"},
      {{"12345", "0042"}, 5, 5, "12346"},
      // Outside 2 to 8 the length that counts is 12, the padding stays.
      {{"123456789", "5"}, 1, 12, "123456790"},
      {{"123456789", "5"}, 10, 12, "0123456790"},
  };
  for (const Caso& c : casi) {
    LiberaElementi(a);
    std::filesystem::remove(dati + "CLIENTI.A1R");
    ASSERT_TRUE(CreaFileArchivio(a, "CLIENTI", a->TP_ARC, true));
    Campo(a, kCodice).LunghCampo = c.lunghezzaCampo;
    Salva(a);
    Elementi(c.codici);
    a->DAT.NUMC_CODICE_AUT = kCodice;
    a->DAT.LUNG_CODICE_AUT = c.lunghezzaAut;
    EXPECT_EQ(CalcolaTestoCodiceAutomatico(a), c.atteso) << c.atteso;
  }
  a->DAT.NUMC_CODICE_AUT = 0;
  EXPECT_EQ(CalcolaTestoCodiceAutomatico(a), "");
}

TEST_F(CodiciTest, CodesAndBarcodesFillANewElementAsTheOptionsSay) {
  Elementi({"0041"});
  a->DAT.NUMC_CODICE_AUT = kCodice;
  a->DAT.LUNG_CODICE_AUT = 4;
  a->DAT.NumCCodBarAuto = kCodFisc;
  a->DAT.UltimoCodBar = a->DAT.PrecCodBar = 80012340;
  Salva(a);
  // A rule-2 field still takes its code.
  Campo(a, kCodice).MODIF = 2;
  for (bool codice : {false, true})
    for (bool barre : {false, true}) {
      a->DAT.InserCodAutoOk = codice;
      a->DAT.InsCodBarAutoOk = barre;
      const double prima = a->DAT.UltimoCodBar;
      TFormInser& f = Apri(a, ModoElemInserisci);
      ControlliCampo::AssegnaCodiciAutomatici(f);
      EXPECT_EQ(Valore(f, kCodice), codice ? "0042" : "") << codice << barre;
      if (barre) {
        EXPECT_TRUE(ControllaEan(Valore(f, kCodFisc))) << Valore(f, kCodFisc);
        EXPECT_GT(a->DAT.UltimoCodBar, prima);
        EXPECT_EQ(Valore(f, kCodFisc), FormattaNumero(0, false, a->DAT.UltimoCodBar));
      } else {
        EXPECT_EQ(Valore(f, kCodFisc), "");
      }
    }
  // Options are written at saving only (the counter differs from the one last read)...
  EXPECT_NE(a->DAT.UltimoCodBar, a->DAT.PrecCodBar);
  RecArchivio letto;
  letto.NOME_ARCH7 = a->NOME_ARCH7;
  LoadDatiArchMulti(&letto);
  EXPECT_EQ(letto.DAT.UltimoCodBar, 80012340);
  // ... or at once from the button.
  TFormInser& f = Apri(a, ModoElemInserisci);
  ControlliCampo::AssegnaCodiceBarre(f, true);
  LoadDatiArchMulti(&letto);
  EXPECT_EQ(letto.DAT.UltimoCodBar, a->DAT.UltimoCodBar);
}

TEST_F(CodiciTest, BarcodeNeedsAnEightOrThirteenDigitCounter) {
  a->DAT.NumCCodBarAuto = kCodFisc;
  struct Caso {
    double contatore;
    bool dato;
  };
  const Caso casi[] = {{10000000, true}, {9999999, false},       {99999999, false},
                       {1000000000000, true}, {999999999999, false}, {123456789012345, false}};
  for (const Caso& c : casi) {
    a->DAT.UltimoCodBar = c.contatore;
    TFormInser& f = Apri(a, ModoElemInserisci);
    Digita(f, kCodFisc, "prima");
    ControlliCampo::AssegnaCodiceBarre(f, false);
    if (c.dato) {
      const std::string v = Valore(f, kCodFisc);
      EXPECT_TRUE(ControllaEan(v)) << v;
      EXPECT_EQ(v.size(), c.contatore < 1e9 ? 8u : 13u);
      EXPECT_LE(a->DAT.UltimoCodBar - c.contatore, 100);
    } else {
      EXPECT_EQ(Valore(f, kCodFisc), "prima") << c.contatore;
      EXPECT_EQ(a->DAT.UltimoCodBar, c.contatore);
    }
  }
}

}  // namespace qoinseriCtrl_test

namespace qoinseriCtrl_test {

// A typed town brings province, postcode and region from the postcode list; the tax-code
// calculator writes its result into the tax-code field.
TEST_F(ControlliTest, TownFieldAndTaxCodeCalculator) {
  a->DAT.AggiornareCapOk = true;
  for (const char* n : {"Cap2009.cap", "Capcf02.cap"})
    qortest::WriteFileBytes(dir + n, qortest::ReadFileBytes(std::string(QOR_RESOURCES_DIR) + "/" + n));
  TFormInser& f = Apri(a, ModoElemInserisci);
  ASSERT_GT(f.CampoCitta, 0);
  Digita(f, f.CampoCitta, "venezia");
  ControlliCampo::ControllaCampoCorrente(f, false, true);
  EXPECT_EQ(Valore(f, f.CampoCitta), "VENEZIA");
  const std::pair<int, const char*> attesi[] = {{5, "VE"}, {6, "30100"}, {7, "VENETO"}};  // the region whole, not cut to five characters
  for (auto [d, v] : attesi)
    if (EsisteCampoDef(a, d)) EXPECT_EQ(Valore(f, TrovaCampoDef(a, d)), v) << d;
  // An unknown town stays as typed when the list is cancelled.
  ModalDriver::Script("TFormAggCap", [](TForm& w) { w.ModalResult = mrCancel; });
  Digita(f, f.CampoCitta, "Atlantide");
  ControlliCampo::ControllaCampoCorrente(f, false, true);
  EXPECT_EQ(Valore(f, f.CampoCitta), "Atlantide");

  Digita(f, kNome, "ROSSI MARIO");
  Digita(f, f.CampoCitta, "Roma");
  ModalDriver::Script("TFormCodFis", [](TForm& w) {
    auto& c = static_cast<TFormCodFis&>(w);
    c.Button_CalcolaClick(nullptr);
    c.BitBtn_RiportaClick(nullptr);
  });
  f.ToolButton12Click(nullptr);
  EXPECT_EQ(Valore(f, kCodFisc).substr(0, 15), "RSSMRA60A01H501");
}

}  // namespace qoinseriCtrl_test

namespace qoinseriCtrl_test {

// A VAT code the shipped VAT table ("AliqIva": 22, 10, 5, 4, 0, 200...) does not hold is refused
// where it is typed, in the items' and the clients' VAT fields, with a message naming it; the field
// keeps what it held. A code of the table, a blank and the clients' "N" (no VAT) are taken.
TEST_F(ControlliTest, AVatCodeNotInTheTableIsRefusedWhereItIsTyped) {
  struct Caso {
    RecArchivio* archivio;
    int predefinito;  // the archive's VAT code field
    const char* scritto;
    std::string atteso;  // what the field holds after the check
    bool rifiutato;
  };
  const Caso casi[] = {
      {ArchArticoli, 5, "50", "", true},   {ArchArticoli, 5, "22", "22", false}, {ArchArticoli, 5, "1 000", "1000", false},
      {ArchClienti, 46, "50", "", true},   {ArchClienti, 46, "10", "10", false}, {ArchClienti, 46, "N", "N", false},
      {ArchClienti, 46, "", "", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.archivio == ArchArticoli ? "item " : "client ") + c.scritto);
    const int campo = TrovaCampoDef(c.archivio, c.predefinito);
    ASSERT_GT(campo, 0);
    ModalDriver::Reset();
    TFormInser& f = Apri(c.archivio, ModoElemInserisci);
    Digita(f, campo, c.scritto);
    ControlliCampo::ControllaCampoCorrente(f, true, true);
    EXPECT_EQ(Valore(f, campo), c.atteso);
    EXPECT_EQ(Errori("Il codice IVA 50 non è nella tabella IVA: non è stato scritto. Sceglierne uno della tabella o "
                     "aggiungerlo prima alla tabella."),
              c.rifiutato ? 1 : 0);
    EXPECT_EQ(f.StringGridk2.Row, f.RigaCampo(campo) + (c.rifiutato ? 0 : 1));
  }
}

}  // namespace qoinseriCtrl_test
