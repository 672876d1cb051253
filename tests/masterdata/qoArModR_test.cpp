// Bulk change of a field over the chosen elements of real archives.
#include "masterdata/qoArModR.h"

#include "archive/qoTabArc.h"

#include <gtest/gtest.h>

#include "InserProva.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoTabArc.h"
#include "platform/os/QorFile.h"
#include "common/qolibDate.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/ModificaRapida.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qortest {
namespace {

class ModRapidaTest : public InserProva {
 protected:
  static ELEM* Aggiungi(RecArchivio* a, const std::vector<std::pair<int, std::string>>& campi) {
    return AggiungiElementoProva(a, campi, true);
  }
  static std::string Campo(RecArchivio* a, ELEM* e, int d) {
    std::string s;
    LeggiCampoElementoTrim(a, e, TrovaCampoDef(a, d), s);
    return s;
  }
  // The field as stored on disk.
  static std::string SuDisco(RecArchivio* a, ELEM* e, int d) {
    std::string t, s;
    EXPECT_TRUE(ApriArchivio(a, true, true));
    LeggiAnagrafica(a, e->NUM_REC, t);
    CHIUDI_ARC_REC(a);
    EstraiCampoRecordTrim(a, t, TrovaCampoDef(a, d), s);
    return s;
  }
  static RecModRapida Modifica(RecArchivio* a, int tipo, int def) {
    RecModRapida m;
    m.Tipo = tipo;
    m.Campo = TrovaCampoDef(a, def);
    return m;
  }
  // The bulk change of the VAT code (predefined 5) by a constant or a formula over the chosen
  // elements.
  static EsitoModRapida CambiaIva(RecArchivio* a, bool comeFormula, const std::string& valore) {
    RecModRapida m = Modifica(a, comeFormula ? MrCalcola : MrCostante, 5);
    m.Costante = valore;
    m.FormulaOk = comeFormula;
    m.Formula = valore;
    ModalDriver::Reset();
    EsitoModRapida esito;
    EXPECT_TRUE(EseguiModificaRapida(a, m, esito));
    return esito;
  }
  static std::string UltimoMessaggio() {
    const auto s = ModalDriver::ShownOf("TFormDomand");
    return s.empty() ? "" : s.back().Text;
  }
};

TEST_F(ModRapidaTest, PageDescriptionAndFieldEntries) {
  EXPECT_EQ(DescrizionePaginaModifica("Città", 1, "il seguente valore"),
            "Inserisce nel campo \"Città\" dell'elemento ricercato il seguente valore");
  EXPECT_EQ(DescrizionePaginaModifica("Città", 3, "il seguente valore"),
            "Inserisce nel campo \"Città\" dei 3 elementi ricercati il seguente valore");
  RecArchivio* a = ArchClienti;
  const auto voci = ElencoCampiModifica(a);
  ASSERT_EQ(static_cast<int>(voci.size()), a->AritaAtt2_0Ana1Ric[0]);
  for (size_t k = 0; k < voci.size(); ++k) {
    const int n = CampoDaVoce(a, voci[k]);
    ASSERT_GT(n, 0);
    EXPECT_EQ(voci[k], FormattaDueCifre(static_cast<int>(k) + 1) + "  " + a->DatiCampi[n].NomeCampo);
  }
  EXPECT_EQ(CampoDaVoce(a, "999  x"), 0);
  EXPECT_EQ(CampoDaVoce(a, "ab  x"), 0);
  EXPECT_EQ(UltimoMessaggio(), "Errore: Valore numerico errato (ab)");
}

TEST_F(ModRapidaTest, ConstantProgressiveAndRandom) {
  RecArchivio* a = ArchClienti;
  ELEM* e1 = Aggiungi(a, {{1, "Uno"}});
  ELEM* e2 = Aggiungi(a, {{1, "Due"}});
  ELEM* e3 = Aggiungi(a, {{1, "Tre"}});
  EsitoModRapida esito;
  RecModRapida m = Modifica(a, MrCostante, 4);
  m.Costante = "Roma";
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(esito.Modificati, 3);
  for (ELEM* e : {e1, e2, e3}) EXPECT_EQ(SuDisco(a, e, 4), "Roma");
  EXPECT_EQ(UltimoMessaggio(), "Trasformazione archivio terminata");

  // Progressive from 0: the first number is blank, then zero-padded.
  m = Modifica(a, MrProgressivo, 4);
  m.NumIniziale = "0";
  m.Incremento = "5";
  m.LunghMinima = "4";
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(std::make_tuple(Campo(a, e1, 4), Campo(a, e2, 4), Campo(a, e3, 4)),
            std::make_tuple(std::string("0000"), std::string("0005"), std::string("0010")));

  // Equal random bounds are valid and give that number.
  ImpostaSemeModificaRapida(7);
  m = Modifica(a, MrCasuale, 4);
  m.DaNumero = m.ANumero = "42";
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(Campo(a, e2, 4), "42");
  // A wrong range changes nothing.
  m.DaNumero = "5";
  m.ANumero = "3";
  EXPECT_FALSE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(UltimoMessaggio(), "Errore: Intervallo Da 5 A 3 sbagliato");
  // Seeded: two runs give the same numbers.
  m.DaNumero = "1";
  m.ANumero = "1000";
  ImpostaSemeModificaRapida(11);
  EseguiModificaRapida(a, m, esito);
  const std::string r1 = Campo(a, e1, 4) + "/" + Campo(a, e3, 4);
  ImpostaSemeModificaRapida(11);
  EseguiModificaRapida(a, m, esito);
  EXPECT_EQ(Campo(a, e1, 4) + "/" + Campo(a, e3, 4), r1);
  // Elements not chosen are left alone.
  e2->ValidoSel = false;
  m = Modifica(a, MrCostante, 4);
  m.Costante = "Bari";
  EseguiModificaRapida(a, m, esito);
  EXPECT_EQ(esito.Modificati, 2);
  EXPECT_NE(Campo(a, e2, 4), "Bari");
  // No target: nothing runs.
  m.Campo = 0;
  EXPECT_FALSE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(UltimoMessaggio(), "Errore: Campo non definito");
}

TEST_F(ModRapidaTest, CopyKinds) {
  RecArchivio* a = ArchClienti;
  struct Caso {
    int tipo;
    std::string origine, sep;
    std::string atteso, origineDopo;
  };
  const Caso casi[] = {
      {1, "Mario Rossi", "", "Mario Rossi", "Mario Rossi"},
      {2, "Mario Rossi", "", "Mario", "Mario Rossi"},
      {2, "Mario", "-", "Mario", "Mario"},   // no separator: the whole text
      {4, "Mario", "-", "Mario", ""},        // moved whole: the source empties
      {4, "Mario Rossi", "", "Mario", "Rossi"},
      {3, "Mario Paolo Rossi", "", "Rossi", "Mario Paolo Rossi"},
      {5, "Mario Paolo Rossi", "", "Rossi", "Mario Paolo"},
      {7, "Mario Rossi", "", "MARIO ROSSI", "Mario Rossi"},
      {8, "Mario Rossi", "", "mario rossi", "Mario Rossi"},
      {10, "Via 12 B/4", "", "124", "Via 12 B/4"},
  };
  for (const Caso& c : casi) {
    ImpostaValidoSel(a->PE, false);
    a->PElemtr = nullptr;
    ELEM* e = Aggiungi(a, {{1, "x"}, {4, c.origine}});
    RecModRapida m = Modifica(a, MrCopia, 1);
    m.Origine = TrovaCampoDef(a, 4);
    m.TipoCopia = c.tipo;
    m.Separatore = c.sep;
    EsitoModRapida esito;
    ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
    EXPECT_EQ(SuDisco(a, e, 1), c.atteso) << c.tipo << " " << c.origine;
    EXPECT_EQ(SuDisco(a, e, 4), c.origineDopo) << c.tipo << " " << c.origine;
  }
  // Prefix and suffix with a blank; blanks taken away.
  ImpostaValidoSel(a->PE, false);
  a->PElemtr = nullptr;
  ELEM* e = Aggiungi(a, {{1, "x"}, {4, "Roma"}});
  RecModRapida m = Modifica(a, MrCopia, 1);
  m.Origine = TrovaCampoDef(a, 4);
  m.TipoCopia = 6;
  m.Prefisso = " Sede ";
  m.Suffisso = "(RM)";
  m.InserireSpazio = true;
  EsitoModRapida esito;
  EseguiModificaRapida(a, m, esito);
  EXPECT_EQ(Campo(a, e, 1), "Sede Roma (RM)");
  m.TogliereSpazi = true;
  EseguiModificaRapida(a, m, esito);
  EXPECT_EQ(Campo(a, e, 1), "SedeRoma(RM)");
}

TEST_F(ModRapidaTest, FormulaReferencesAndErrors) {
  RecArchivio* a = ArchArticoli;
  const int prezzo1 = TrovaCampoDef(a, 6), prezzo2 = TrovaCampoDef(a, 7);
  ASSERT_GT(prezzo1, 0);
  ELEM* e = Aggiungi(a, {{1, "A1"}, {6, "1.234,50"}});
  std::string t;
  LeggiTestoElemento(a, e, t);
  const std::string ref = "@" + FormattaDueCifre(prezzo1);
  EXPECT_EQ(SostituisciCampiFormula(a, t, ref + "*2", true), "1234,5*2");
  EXPECT_EQ(SostituisciCampiFormula(a, t, ref + "*2", false), "1.234,50*2");
  EXPECT_EQ(SostituisciCampiFormula(a, t, "@" + FormattaDueCifre(prezzo2) + "+1", true), "0+1");
  // "@10" is not read inside "@100" (a field number past the archive stays as written).
  ASSERT_LT(a->Arita, 900);
  EXPECT_EQ(SostituisciCampiFormula(a, t, ref + "0+" + ref, false), ref + "0+1.234,50");

  RecModRapida m = Modifica(a, MrCalcola, 7);
  m.FormulaOk = true;
  m.Formula = ref + "*2";
  EsitoModRapida esito;
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(Campo(a, e, 7), TogliSpazi(FormattaNumero(a->DatiCampi[prezzo2].ARRNM, true, 2469)));
  m.SoloSostituire = true;
  m.Campo = TrovaCampoDef(a, 3);
  EseguiModificaRapida(a, m, esito);
  EXPECT_EQ(Campo(a, e, 3), "1.234,50*2");

  // Lire.
  m = Modifica(a, MrCalcola, 7);
  m.ConvertiLireOk = true;
  Aggiungi(a, {{1, "A2"}});
  ScriviCampoElemento(a, e, 7, "10");
  EseguiModificaRapida(a, m, esito);
  EXPECT_EQ(Campo(a, e, 7), TogliSpazi(FormattaNumero(a->DatiCampi[prezzo2].ARRNM, true, 19362.7)));
  // Checks that stop the run.
  m.ConvertiLireOk = false;
  EXPECT_FALSE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(UltimoMessaggio(), "Errore: Nessuna scelta effettuata");
  m.FormulaOk = true;
  EXPECT_FALSE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(UltimoMessaggio(), "Errore: Formula non definita");
}

TEST_F(ModRapidaTest, FailingFormulaLeavesElementsUnchangedAndCountsThem) {
  RecArchivio* a = ArchArticoli;
  const int p1 = TrovaCampoDef(a, 6);
  ELEM* buono = Aggiungi(a, {{1, "B1"}, {6, "10"}, {7, "1"}});
  ELEM* cattivo1 = Aggiungi(a, {{1, "C1"}, {6, "0"}, {7, "7"}});
  ELEM* cattivo2 = Aggiungi(a, {{1, "C2"}, {6, "0"}, {7, "8"}});
  RecModRapida m = Modifica(a, MrCalcola, 7);
  m.FormulaOk = true;
  m.Formula = "100/@" + FormattaDueCifre(p1);
  // The evaluator's error, then "Continuo trasformazione": Si.
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button1_si.Click(); }, 2);
  EsitoModRapida esito;
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(esito.Modificati, 1);
  EXPECT_EQ(esito.Falliti, 2);
  EXPECT_EQ(SuDisco(a, cattivo1, 7), "7");
  EXPECT_EQ(SuDisco(a, cattivo2, 7), "8");
  EXPECT_NE(SuDisco(a, buono, 7), "1");
  EXPECT_EQ(UltimoMessaggio(), "Trasformazione archivio terminata\n2 elementi lasciati invariati per errore nella formula");
  const auto domande = ModalDriver::ShownOf("TFormDomand");
  ASSERT_GE(domande.size(), 3u);
  EXPECT_EQ(domande[1].Text, "Continuo trasformazione");
}

TEST_F(ModRapidaTest, KeyFieldQuestion) {
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, 2);
  EXPECT_FALSE(ConfermaCampoChiave(ArchArticoli, TrovaCampoDef(ArchArticoli, 1)));
  EXPECT_FALSE(ConfermaCampoChiave(ArchClienti, TrovaCampoDef(ArchClienti, 9)));
  EXPECT_TRUE(ConfermaCampoChiave(ArchClienti, TrovaCampoDef(ArchClienti, 4)));
  const auto d = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].Text, "Sei sicuro di voler modificare il Codice Articolo");
  EXPECT_EQ(d[1].Text, "Sei sicuro di voler modificare la Partita IVA");
}

TEST_F(ModRapidaTest, RegionReplaceAndQuantityMovement) {
  RecArchivio* c = ArchClienti;
  ELEM* e = Aggiungi(c, {{1, "x"}, {5, " to "}});
  RecModRapida m = Modifica(c, MrRegione, 4);
  m.Provincia = TrovaCampoDef(c, 5);
  EsitoModRapida esito;
  ASSERT_TRUE(EseguiModificaRapida(c, m, esito));
  EXPECT_EQ(Campo(c, e, 4), TrovaRegioneProvincia("to"));
  EXPECT_FALSE(Campo(c, e, 4).empty());
  m = Modifica(c, MrSostituisci, 1);
  ScriviCampoElemento(c, e, 1, "Bar Sport Sport");
  m.Ricercare = "Sport";
  m.SostituireCon = "Roma";
  EseguiModificaRapida(c, m, esito);
  EXPECT_EQ(Campo(c, e, 1), "Bar Roma Roma");

  RecArchivio* a = ArchArticoli;
  const int qta = TrovaCampoDef(a, 22);
  ASSERT_GT(qta, 0);
  ELEM* i1 = Aggiungi(a, {{1, "Q1"}, {3, "Vite"}, {22, "5"}});
  ELEM* i2 = Aggiungi(a, {{1, "Q2"}, {3, "Dado"}, {22, "7"}});
  (void)i1;
  (void)i2;
  m = Modifica(a, MrCostante, 22);
  m.Costante = "7";
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  // One movement: only Q1's quantity text changed.
  ASSERT_EQ(ContaMovimentiMag(DataOggi.AnnoOggi, true), 1);
  ASSERT_TRUE(ApriPnotaMag(DataOggi.AnnoOggi, true, true));
  RecMovMag mov;
  ASSERT_TRUE(LeggiMovimentoMag(1, mov));
  ChiudiPnot(DataOggi.AnnoOggi);
  EXPECT_EQ(mov.TipoMov, 10);
}

TEST_F(ModRapidaTest, BarcodeProgressiveStoresTheLastCode) {
  RecArchivio* a = ArchArticoli;
  ELEM* e1 = Aggiungi(a, {{1, "B1"}});
  ELEM* e2 = Aggiungi(a, {{1, "B2"}});
  a->DAT.UltimoCodBar = 2000000000008;
  RecModRapida m = Modifica(a, MrProgressivo, 2);
  m.CodiceBarre = true;
  EsitoModRapida esito;
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  double x = 2000000000008;
  AvanzaCodiceEan(x);
  EXPECT_EQ(Campo(a, e1, 2), FormattaNumero(0, true, x));
  AvanzaCodiceEan(x);
  EXPECT_EQ(Campo(a, e2, 2), FormattaNumero(0, true, x));
  EXPECT_TRUE(ControllaEan(Campo(a, e2, 2)));
  // Stored with the archive's options: a reload reads it back.
  a->DAT.UltimoCodBar = 0;
  ASSERT_TRUE(CaricaArchivio(a, a->NOME_ARCH7, false, true));
  EXPECT_EQ(a->DAT.UltimoCodBar, x);
}


}  // namespace
}  // namespace qortest

#include "masterdata/qoArModRForm.h"

namespace qortest {
namespace {

// The window from its opening routine: captions, the region kind for clients only, the page that
// follows the kind, and a change run from "Modifica"; the target is proposed again next time.
TEST_F(ModRapidaTest, WindowRunsTheChosenKindAndRemembersTheTarget) {
  RecArchivio* a = ArchClienti;
  Aggiungi(a, {{1, "Uno"}, {5, "MI"}});
  Aggiungi(a, {{1, "Due"}, {5, "RM"}});
  ApriRicerca = [](RecArchivio* r, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, LeggiNomeElemento(r) + " da modificare rapid.");
    ImpostaValidoSel(r->PE, true);
    r->PElemtr = r->PE;
    return true;
  };
  const int citta = TrovaCampoDef(a, 4);
  std::string voceCitta;
  for (const std::string& v : ElencoCampiModifica(a))
    if (CampoDaVoce(a, v) == citta) voceCitta = v;
  ASSERT_FALSE(voceCitta.empty());
  qortest::Script<TFormArModR>([&](TFormArModR& w) {
    EXPECT_EQ(w.Caption, "Modifica rapida dell'anagrafica Clienti");
    EXPECT_EQ(w.RadioGroup_Tipo.Items.Count(), 7);
    w.ComboBox_Campo.Text = voceCitta;
    EXPECT_EQ(w.Descr[0].Caption, "Inserisce nel campo \"" + a->DatiCampi[citta].NomeCampo +
                                      "\" dei 2 elementi ricercati il seguente valore");
    w.RadioGroup_Tipo.ItemIndex = MrRegione;
    EXPECT_EQ(w.PageControl1.ActivePage, &w.TabRegione);
    EXPECT_EQ(CampoDaVoce(a, w.ComboBox_Provincia.Text), TrovaCampoDef(a, 5));
    w.RadioGroup_Tipo.ItemIndex = MrCopia;
    w.RadioGroup_Copia.ItemIndex = 5;
    EXPECT_TRUE(w.Edit_Prefisso.Visible);
    EXPECT_FALSE(w.Edit_Separatore.Visible);
    w.RadioGroup_Tipo.ItemIndex = MrRegione;
    w.Button_Modifica.Click();
    EXPECT_EQ(w.UltimoEsito.Modificati, 2);
  });
  ApriModificaRapida(a);
  EXPECT_EQ(Campo(a, a->PE, 4), TrovaRegioneProvincia("MI"));
  // Items: no region kind; the clients' target is proposed again for clients.
  qortest::Script<TFormArModR>([&](TFormArModR& w) {
    EXPECT_EQ(w.RadioGroup_Tipo.Items.Count(), 6);
  });
  ApriModificaRapida(ArchArticoli);
  qortest::Script<TFormArModR>([&](TFormArModR& f) {
    EXPECT_EQ(std::string(f.ComboBox_Campo.Text), voceCitta);
  });
  ApriModificaRapida(a);
}

// The items' VAT code on a new installation (4 characters) and on an archive made before (2): the
// bulk change writes a code as its digits and never cuts one (1000 would become "10" or "1 00",
// a rate of 10 % or 100 %); an element whose value does not fit stays as it was and is counted.
TEST_F(ModRapidaTest, AVatCodeIsWrittenAsItsDigitsOrTheElementStaysUnchanged) {
  RecArchivio* a = ArchArticoli;
  const int iva = TrovaCampoDef(a, 5);
  ASSERT_GT(iva, 0);
  INF_CAMPI& def = a->DatiCampi[static_cast<size_t>(iva)];
  ASSERT_EQ(def.LunghCampo, 4);
  const std::string formula = "@" + FormattaDueCifre(iva);
  const struct {
    int larghezza;
    bool comeFormula;
    std::string valore;  // the constant, or the formula over the stored 20
    const char* atteso;
  } casi[] = {
      {4, false, "1000", "1000"},       {4, false, "1 000", "1000"},     {4, false, "200", "200"},
      {4, false, "22", "22"},           {4, true, formula + "*50", "1000"}, {4, true, formula + "*10", "200"},
      {4, true, formula + "+2", "22"},  {2, false, "1000", "20"},         {2, false, "200", "20"},
      {2, false, "22", "22"},           {2, true, formula + "*50", "20"},  {2, true, formula + "*10", "20"},
      {2, true, formula + "+2", "22"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.larghezza) + " caratteri, " + c.valore);
    // The layout of an archive made before: the fields after the code moved back.
    const int spostamento = c.larghezza - def.LunghCampo;
    def.LunghCampo = c.larghezza;
    for (int n = iva + 1; n <= a->Arita; ++n) a->DatiCampi[static_cast<size_t>(n)].InizioCampo += spostamento;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
    ELEM* e = Aggiungi(a, {{1, "MON"}, {3, "Monitor"}, {5, "20"}});
    const EsitoModRapida esito = CambiaIva(a, c.comeFormula, c.valore);
    const bool invariato = std::string(c.atteso) == "20";
    EXPECT_EQ(SuDisco(a, e, 5), c.atteso);
    EXPECT_EQ(SuDisco(a, e, 1), "MON");
    EXPECT_EQ(esito.Modificati, invariato ? 0 : 1);
    EXPECT_EQ(esito.NonEntrati, invariato ? 1 : 0);
    EXPECT_EQ(UltimoMessaggio(),
              invariato ? "Trasformazione archivio terminata\n1 elementi lasciati invariati: il valore non entra nel "
                          "campo \"IVA\", lungo 2 caratteri. Il campo si può allargare nella struttura dell'archivio "
                          "(Archivi ... Lunghezza Campi)."
                        : "Trasformazione archivio terminata");
    def.LunghCampo -= spostamento;
    for (int n = iva + 1; n <= a->Arita; ++n) a->DatiCampi[static_cast<size_t>(n)].InizioCampo -= spostamento;
  }
}

// With the firm's VAT table (22, 10, 5, 4 ...) the bulk change writes no code the table lacks:
// a constant 50, or a formula giving 50, leaves every chosen item whole and names each at the
// end; a code of the table is written.
TEST_F(ModRapidaTest, AVatCodeOutsideTheTableLeavesEveryElementWholeAndNamed) {
  RecArchivio* a = ArchArticoli;
  CopyFile(std::string(QOR_RESOURCES_DIR) + "/Archivi/AliqIva.tab", dati + "AliqIva.tab");
  const int iva = TrovaCampoDef(a, 5);
  a->DatiCampi[static_cast<size_t>(iva)].NFTAB = "AliqIva";
  ASSERT_FALSE(AliquotaInTabella(50));
  const std::string formula = "@" + FormattaDueCifre(iva);
  const struct {
    const char* nome;
    bool comeFormula;
    std::string valore;
    const char *monitor, *tastiera;  // each item's code afterwards
    std::string messaggio;
  } casi[] = {
      {"constant 50", false, "50", "22", "10",
       "Trasformazione archivio terminata\n2 elementi lasciati invariati:\n"
       "Il codice IVA 50 (articolo MON \"Monitor\") non è nella tabella IVA\n"
       "Il codice IVA 50 (articolo TAS \"Tastiera\") non è nella tabella IVA"},
      {"formula refused for one", true, formula + "-6", "22", "4",
       "Trasformazione archivio terminata\n1 elementi lasciati invariati:\n"
       "Il codice IVA 16 (articolo MON \"Monitor\") non è nella tabella IVA"},
      {"constant 4", false, "4", "4", "4", "Trasformazione archivio terminata"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
    ELEM* mon = Aggiungi(a, {{1, "MON"}, {3, "Monitor"}, {5, "22"}});
    ELEM* tas = Aggiungi(a, {{1, "TAS"}, {3, "Tastiera"}, {5, "10"}});
    CambiaIva(a, c.comeFormula, c.valore);
    EXPECT_EQ(SuDisco(a, mon, 5), c.monitor);
    EXPECT_EQ(SuDisco(a, tas, 5), c.tastiera);
    EXPECT_EQ(UltimoMessaggio(), c.messaggio);
  }
}

// Codes, prices and words that would be cut by a bulk change: a prefix on a 15-character code
// (two codes would become one), a price a thousand times larger that no longer fits its 9
// characters, a first word moved into the 9-character unit. Those elements keep every field.
TEST_F(ModRapidaTest, AValueThatDoesNotFitLeavesTheWholeElementAsItWas) {
  RecArchivio* a = ArchArticoli;
  ASSERT_EQ(a->DatiCampi[static_cast<size_t>(TrovaCampoDef(a, 1))].LunghCampo, 15);
  ASSERT_EQ(a->DatiCampi[static_cast<size_t>(TrovaCampoDef(a, 4))].LunghCampo, 9);
  ASSERT_EQ(a->DatiCampi[static_cast<size_t>(TrovaCampoDef(a, 6))].LunghCampo, 9);
  ELEM* lungo1 = Aggiungi(a, {{1, "AAAAAAAAAAAAAAA"}, {3, "Confezione da dodici"}, {6, "1.234,50"}});
  ELEM* lungo2 = Aggiungi(a, {{1, "AAAAAAAAAAAAAAB"}, {3, "Pezzo singolo"}, {6, "12,35"}});
  ELEM* corto = Aggiungi(a, {{1, "MON"}, {3, "Monitor"}, {6, "0,15"}});
  const auto Stato = [&](ELEM* e) {
    return SuDisco(a, e, 1) + "|" + SuDisco(a, e, 3) + "|" + SuDisco(a, e, 4) + "|" + SuDisco(a, e, 6);
  };
  // "OLD-" before the code.
  RecModRapida m = Modifica(a, MrCopia, 1);
  m.Origine = TrovaCampoDef(a, 1);
  m.TipoCopia = 6;
  m.Prefisso = "OLD-";
  EsitoModRapida esito;
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(esito.Modificati, 1);
  EXPECT_EQ(esito.NonEntrati, 2);
  EXPECT_EQ(Stato(lungo1), "AAAAAAAAAAAAAAA|Confezione da dodici||1.234,50");
  EXPECT_EQ(Stato(lungo2), "AAAAAAAAAAAAAAB|Pezzo singolo||12,35");
  EXPECT_EQ(Stato(corto), "OLD-MON|Monitor||0,15");
  EXPECT_EQ(UltimoMessaggio(),
            "Trasformazione archivio terminata\n2 elementi lasciati invariati: il valore non entra nel campo "
            "\"Codice Articolo\", lungo 15 caratteri. Il campo si può allargare nella struttura dell'archivio "
            "(Archivi ... Lunghezza Campi).");
  // "Prezzo 1" times 1000: 1.234.500,00 does not fit in 9 characters, even without its points;
  // 12 350,00 and 150,00 do.
  const int p1 = TrovaCampoDef(a, 6);
  m = Modifica(a, MrCalcola, 6);
  m.FormulaOk = true;
  m.Formula = "@" + FormattaDueCifre(p1) + "*1000";
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(esito.NonEntrati, 1);
  EXPECT_EQ(Stato(lungo1), "AAAAAAAAAAAAAAA|Confezione da dodici||1.234,50");
  EXPECT_EQ(Stato(lungo2), "AAAAAAAAAAAAAAB|Pezzo singolo||12 350,00");
  EXPECT_EQ(Stato(corto), "OLD-MON|Monitor||150,00");
  // The first word of the description moved to the unit: "Confezione" (10 characters) stays
  // where it was, with the rest of its description.
  m = Modifica(a, MrCopia, 4);
  m.Origine = TrovaCampoDef(a, 3);
  m.TipoCopia = 4;
  m.Separatore = " ";
  ASSERT_TRUE(EseguiModificaRapida(a, m, esito));
  EXPECT_EQ(esito.Modificati, 2);
  EXPECT_EQ(esito.NonEntrati, 1);
  EXPECT_EQ(Stato(lungo1), "AAAAAAAAAAAAAAA|Confezione da dodici||1.234,50");
  EXPECT_EQ(Stato(lungo2), "AAAAAAAAAAAAAAB|singolo|Pezzo|12 350,00");
  EXPECT_EQ(Stato(corto), "OLD-MON||Monitor|150,00");
}


// Codes given in bulk are counted by the element window: after the bulk gave 00005 and 00006 it
// proposes 00007, and with the duplicate control on the proposal is stored with no question.
TEST_F(ModRapidaTest, TheElementWindowProposesTheCodeAfterThoseGivenInBulk) {
  RecArchivio* a = ArchArticoli;
  ASSERT_EQ(a->PE, nullptr);
  const int codice = TrovaCampoDef(a, 1);
  for (const char* c : {"00001", "00002", "00003", "00004"}) AggiungiElementoProva(a, {{1, c}, {3, "Vecchio"}});
  ELEM* vite = Aggiungi(a, {{3, "Vite"}});
  ELEM* dado = Aggiungi(a, {{3, "Dado"}});
  a->DAT.NUMC_CODICE_AUT = codice;
  a->DAT.LUNG_CODICE_AUT = 5;
  a->DAT.InserCodAutoOk = true;
  // The window counts the codes once (and keeps each element's number).
  TFormInser& f = Apri(a, ModoElemInserisci);
  ControlliCampo::AssegnaCodiciAutomatici(f);
  EXPECT_EQ(Valore(f, codice), "00005");

  ModificaDaFinestra(a, 1, MrProgressivo, [](TFormArModR& w) {
    w.Edit_NumIniziale.Text = "5";
    w.Edit_Incremento.Text = "1";
    w.Edit_LunghMin.Text = "5";
  });
  EXPECT_EQ(SuDisco(a, vite, 1), "00005");
  EXPECT_EQ(SuDisco(a, dado, 1), "00006");

  a->DAT.CAMPO_EL_CONTR = codice;
  a->DAT.ContrDuplFinalOk = true;
  ModalDriver::Reset();
  TFormInser& g = Apri(a, ModoElemInserisci);
  ControlliCampo::AssegnaCodiciAutomatici(g);
  EXPECT_EQ(Valore(g, codice), "00007");
  Digita(g, TrovaCampoDef(a, 3), "Bullone");
  g.BitBtn1Click(nullptr);
  EXPECT_EQ(Mostrati("duplicato"), 0);
  ASSERT_NE(CercaArticolo("00007", 1), nullptr);
  EXPECT_EQ(Campo(a, CercaArticolo("00007", 1), 3), "Bullone");
}

// "Progressivo" with "Codice a Barre" at two stations on one folder: station 1 (another process)
// gives 80012344 and 80012351 from the counter 80012337 that both read at start; station 2's
// bulk then gives 80012368 and 80012375, and the shared counter reads 80012375.
TEST_F(ModRapidaTest, BulkBarcodesAtTwoStationsAreNeverGivenTwice) {
  RecArchivio* a = ArchArticoli;
  a->DAT.UltimoCodBar = a->DAT.PrecCodBar = 80012337;
  ASSERT_TRUE(SaveDatiArchMulti(a));
  ELEM* uno = Aggiungi(a, {{1, "S1A"}});
  ELEM* due = Aggiungi(a, {{1, "S1B"}});
  ELEM* tre = Aggiungi(a, {{1, "S2A"}});
  ELEM* quattro = Aggiungi(a, {{1, "S2B"}});
  ASSERT_TRUE(qortest::ApriRete(2, 3));
  const auto barre = [&](const std::vector<ELEM*>& scelti) {
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
    for (ELEM* e : scelti) e->ValidoSel = true;
    ModificaDaFinestra(a, 2, MrProgressivo, [](TFormArModR& w) { w.CheckBox_CodBarre.Checked = true; });
  };
  const pid_t stazione1 = qortest::AvviaPostazione(1, [&] {
    barre({uno, due});
    return SuDisco(a, uno, 2) == "80012344" && SuDisco(a, due, 2) == "80012351" ? 0 : 1;
  });
  EXPECT_EQ(qortest::EsitoFiglio(stazione1), 0);
  EXPECT_EQ(a->DAT.UltimoCodBar, 80012337);  // this station's copy, read before
  barre({tre, quattro});
  EXPECT_EQ(SuDisco(a, uno, 2), "80012344");
  EXPECT_EQ(SuDisco(a, due, 2), "80012351");
  EXPECT_EQ(SuDisco(a, tre, 2), "80012368");
  EXPECT_EQ(SuDisco(a, quattro, 2), "80012375");
  RecArchivio letto;
  letto.NOME_ARCH7 = a->NOME_ARCH7;
  LoadDatiArchMulti(&letto);
  EXPECT_EQ(letto.DAT.UltimoCodBar, 80012375);
  qortest::ChiudiRete();
}

// A counter outside the EAN ranges gives no barcode: nothing is written and the user is told why.
TEST_F(ModRapidaTest, ACounterOutsideTheEanRangesWritesNoBarcode) {
  RecArchivio* a = ArchArticoli;
  ELEM* e = Aggiungi(a, {{1, "B1"}, {2, "prima"}});
  for (double contatore : {0.0, 1234567.0}) {
    SCOPED_TRACE(contatore);
    a->DAT.UltimoCodBar = a->DAT.PrecCodBar = contatore;
    ASSERT_TRUE(SaveDatiArchMulti(a));
    ModalDriver::Reset();
    ModificaDaFinestra(a, 2, MrProgressivo, [](TFormArModR& w) { w.CheckBox_CodBarre.Checked = true; });
    EXPECT_EQ(SuDisco(a, e, 2), "prima");
    EXPECT_EQ(a->DAT.UltimoCodBar, contatore);
    EXPECT_EQ(Errori("Nessun codice a barre assegnato: l'ultimo codice a barre dell'archivio (" +
                     FormattaNumero(0, false, contatore) +
                     ") non è un codice EAN a 8 o 13 cifre, quindi i codici successivi non sarebbero validi. "
                     "Impostarlo nei parametri dell'archivio."),
              1);
    EXPECT_EQ(Mostrati("Trasformazione archivio terminata"), 0);
  }
}

// Prices written with a decimal point, stored before the price update wrote them in the field's
// own format, and those written with a comma: the yearly +10 % reads each as the documents, the
// search and the formula fields read it. "Prezzo 2" is a formula field (Prezzo 1 x 1,22).
//   12.50 -> 13,75 (16,78)   3.5 -> 3,85 (4,70)   0.99 -> 1,09 (1,33)
//   1.234,50 -> 1 357,95     9,90 -> 10,89
TEST_F(ModRapidaTest, TheBulkFormulaReadsAPriceWrittenWithAPointAsEveryReaderDoes) {
  RecArchivio* a = ArchArticoli;
  const int p1 = TrovaCampoDef(a, 6), p2 = TrovaCampoDef(a, 7);
  ASSERT_GT(p2, 0);
  a->DatiCampi[static_cast<size_t>(p2)].LFORM = "[" + a->DatiCampi[static_cast<size_t>(p1)].NomeCampo + "]*1,22";
  const struct {
    const char* prima;
    const char* dopo;
    const char* prezzo2;
  } casi[] = {
      {"12.50", "13,75", "16,78"},  {"3.5", "3,85", "4,70"},     {"0.99", "1,09", "1,33"},
      {"1.234,50", "1 357,95", "1 656,70"}, {"9,90", "10,89", "13,29"},
  };
  std::vector<ELEM*> elementi;
  for (const auto& c : casi) {
    // Stored as the price update stored it before: the text as the list had it.
    ELEM* e = Aggiungi(a, {{1, std::string("P") + c.prima}, {6, c.prima}});
    ASSERT_EQ(SuDisco(a, e, 6), c.prima);
    elementi.push_back(e);
  }
  ModificaDaFinestra(a, 6, MrCalcola, [&](TFormArModR& w) {
    w.RadioButton_Formula.Checked = true;
    w.Edit_Formula.Text = "@" + FormattaDueCifre(p1) + "*1,1";
  });
  for (size_t i = 0; i < elementi.size(); ++i) {
    SCOPED_TRACE(casi[i].prima);
    EXPECT_EQ(SuDisco(a, elementi[i], 6), casi[i].dopo);
    EXPECT_EQ(SuDisco(a, elementi[i], 7), casi[i].prezzo2);
  }
}

}  // namespace
}  // namespace qortest
