// What a search notes in its one walk of the archive and the steps after it use: the upper-case
// comparisons made without copies, the step file written over in place, and the window's grid,
// filters and history bits filled from the found elements.
#include <gtest/gtest.h>

#include <random>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Items: a code (6), a description (20) and the active flag (1), each active in the search view
// at the position of its number.
class RicerTrovatiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    ArchArticoli = new RecArchivio;
    a = ArchArticoli;
    a->TipoArc7 = AArticoli78;
    a->NUMARCH = 7;
    a->NOME_ARCH7 = "ARTICOLI";
    const struct {
      const char* nome;
      int inizio, lungh;
    } campi[] = {{"Codice", 1, 6}, {"Descrizione", 7, 20}, {"Attivo", 27, 1}};
    a->Arita = 3;
    a->AritaAtt2_0Ana1Ric[1] = 3;
    for (int i = 1; i <= 3; ++i) {
      INF_CAMPI& c = a->DatiCampi[i];
      c.NomeCampo = campi[i - 1].nome;
      c.InizioCampo = campi[i - 1].inizio;
      c.LunghCampo = campi[i - 1].lungh;
      c.CorrDaAttANum21_0Ana1Ric[1] = i;
      c.CorrDaNumAAtt12_0Ana1Ric[1] = i;
    }
    a->DAT.CorrCampiDef[1] = 1;
    a->DAT.CorrCampiDef[3] = 2;
    a->DAT.iNcAttivo = 3;
    a->DAT.NumElemRicerca = 1000;
    a->DAT.TipoArchArticoliOk = true;
    ParametriSys.ProduzioneDisattivaOk = true;
    UltRicer.RicerUnFornitoreOk = false;
    RicercaCond.Archivio = a;
  }
  void TearDown() override {
    LiberaFinestraRicerca();
    AzzeraStatoRicerca();
    ArchiviTest::TearDown();
  }

  ELEM* Aggiungi(const std::string& codice, const std::string& descr, const std::string& attivo = "S") {
    std::string t(40, ' ');
    ScriviCampo(a, t, codice, 1);
    ScriviCampo(a, t, descr, 2);
    ScriviCampo(a, t, attivo, 3);
    ++codiceInt;
    return AccodaElemento(a, nullptr, codiceInt, codiceInt - 1, t);
  }
  std::string Codice(const ELEM* e) const {
    std::string c;
    LeggiCampoElementoTrim(a, e, 1, c);
    return c;
  }
  // The codes of the elements that pass test, in list order.
  template <class F>
  std::string Codici(F test) const {
    std::string r;
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (test(e)) r += (r.empty() ? "" : ",") + Codice(e);
    return r;
  }
  std::string Trovati() const {
    return Codici([](const ELEM* e) { return e->ValidoGrd; });
  }
  // The codes of the grid's first `righe` rows.
  static std::string Righe(const TFormRicer& r, int righe) {
    std::string s;
    for (int i = 1; i <= righe; ++i) s += (i > 1 ? "," : "") + TogliSpazi(r.StringGrid1.Cells(2, i));
    return s;
  }
  static TFormRicer& F(TForm& f) { return dynamic_cast<TFormRicer&>(f); }

  RecArchivio* a = nullptr;
  int32_t codiceInt = 0;
};

// "che iniziano con" and "che contengono" on text fields compare the upper case of the value with
// the upper-cased pattern; compared here with the plain rule on an upper-cased copy, over values
// and patterns of mixed case with the accented letters of Windows-1252.
TEST_F(RicerTrovatiTest, UpperCaseComparisonsAgreeWithAnUpperCasedCopy) {
  const std::string lettere = "aAbBlLnN oO\xE8\xC8\xE0\xC0\x9A\x8A\xFF\x9F" "1";
  std::mt19937 rnd(25);
  auto testo = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += lettere[rnd() % lettere.size()];
    return s;
  };
  std::vector<std::string> descrizioni;
  for (int i = 0; i < 200; ++i) {
    descrizioni.push_back(testo(1 + rnd() % 20));
    Aggiungi("K" + std::to_string(i), descrizioni.back());
  }
  for (int prova = 0; prova < 300; ++prova) {
    // Half the patterns are taken from a value, with their case changed: many are found.
    std::string p;
    if (prova % 2) {
      const std::string& d = descrizioni[rnd() % descrizioni.size()];
      const size_t da = rnd() % d.size();
      p = d.substr(da, 1 + rnd() % 4);
      for (char& c : p)
        if (rnd() % 2) c = MaiuscoloCarattere(c);
    } else {
      p = testo(1 + rnd() % 3);
    }
    const int cond = prova % 4 < 2 ? CondContengono : CondIniziano;
    const bool tutti = prova % 5 == 0 && cond == CondContengono;
    RicercaCond.Condizioni.Linee[0] = LineaRicerca{tutti ? kTuttiICampi : "Descrizione", cond, p};
    EseguiRicerca(true, true, false, false);
    const std::string cercato = MaiuscoloPulito(p);
    std::string atteso;
    int i = 0;
    for (ELEM* e = a->PE; e; e = e->Psucc, ++i) {
      std::string v = e->STR_ELEM.s;
      if (!tutti) v = v.substr(6, 20);  // the field as stored, padded
      v = Maiuscolo(v);
      const bool ok = cond == CondContengono ? v.find(cercato) != std::string::npos : v.rfind(cercato, 0) == 0;
      if (ok) atteso += (atteso.empty() ? "" : ",") + Codice(e);
    }
    EXPECT_EQ(Trovati(), atteso) << VociCondizioneRicerca[static_cast<size_t>(cond)] << " \"" << p << "\""
                                 << (tutti ? " su tutti i campi" : "");
  }
}

TEST_F(RicerTrovatiTest, ContainsAndBeginsWithStayInsideTheField) {
  Aggiungi("XXXXAB", "CDEF");   // the code runs up to the description
  Aggiungi("ab", "xyzzy");
  Aggiungi("\xE8" "a", "");       // è: found by È and by è
  Aggiungi("A B", "");
  const struct {
    const char* campo;
    int cond;
    const char* testo;
    const char* attesi;
  } casi[] = {
      {"Codice", CondContengono, "abc", ""},                       // not across into the next field
      {"Codice", CondContengono, "ab", "XXXXAB,ab"},               // at the field's very end too
      {"Codice", CondContengono, "XXXXABX", ""},                   // longer than the field
      {"Descrizione", CondContengono, "zzY", "ab"},
      {"Codice", CondContengono, "\xC8" "A", "\xE8" "a"},
      {"Codice", CondContengono, "\xE8", "\xE8" "a"},
      {"Codice", CondIniziano, "\xE8" "A", "\xE8" "a"},
      {"Codice", CondContengono, "A B", "A B"},                    // blanks inside the text count
      {"Codice", CondIniziano, "XXXXABC", ""},
      {"Codice", CondIniziano, "xxxxab", "XXXXAB"},
      {kTuttiICampi, CondContengono, "abcd", "XXXXAB"},            // the whole record text
      {"Codice", CondNonContengono, "B", "\xE8" "a"},
  };
  for (const auto& c : casi) {
    RicercaCond.Condizioni.Linee[0] = LineaRicerca{c.campo, c.cond, c.testo};
    EseguiRicerca(true, true, false, false);
    EXPECT_EQ(Trovati(), c.attesi) << c.campo << " " << VociCondizioneRicerca[static_cast<size_t>(c.cond)] << " "
                                   << c.testo;
  }
}

// The newest searches share the last history bit, so its step file is written again and again:
// a shorter step must leave nothing of a longer one behind.
TEST_F(RicerTrovatiTest, TheStepFileHoldsExactlyTheLastStep) {
  CartelleProgramma.CartellaProgramma = dir;
  Aggiungi("A1", "vite");
  a->DAT.MaskNumPrecRic = 1073741824;
  const std::string passo = NomeFileStorico(a, 1073741824);
  const std::string memorizzato = dir + "memorizzato.~14";
  for (const char* testo : {"una descrizione lunga da cercare", "vi", ""}) {
    RicercaCond.Condizioni.Linee[0] = LineaRicerca{"Descrizione", CondContengono, testo};
    EseguiRicerca(true, true, false, false);
    SalvaParametriRicerca(memorizzato);  // the same conditions as a named parameters file
    ASSERT_TRUE(FileExists(passo));
    EXPECT_EQ(qortest::ReadFileBytes(passo), qortest::ReadFileBytes(memorizzato)) << testo;
  }
  // Read back as a step.
  RicercaCond.Condizioni.Linee[0] = LineaRicerca{"Codice", CondUguali, "altro"};
  MostraRicercaStorico(1073741824);
  EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Campo, "Descrizione");
  EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Testo, "");
}

// Through the window: the grid shows the found elements the filters pass, in the archive's order
// or reversed; the history bit goes to exactly those, and a reused bit leaves the elements of the
// search that had it before.
TEST_F(RicerTrovatiTest, TheWindowsGridAndHistoryFollowTheFoundAndFilteredElements) {
  Aggiungi("A1", "vite");
  Aggiungi("A2", "vite", "N");  // found but not active
  Aggiungi("B1", "dado");
  Aggiungi("A3", "vite");
  Aggiungi("B2", "dado", "N");
  constexpr int32_t kBit = 1073741824;
  for (bool inversa : {false, true}) {
    SCOPED_TRACE(inversa);
    a->DAT.RicercaInversaOk = inversa;
    // The previous search under the shared bit found B1 and A2.
    a->DAT.MaskNumPrecRic = kBit;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->NumPrecRic = 0;
    a->PE->Psucc->NumPrecRic = kBit | 4;
    a->PE->Psucc->Psucc->NumPrecRic = kBit;
    CreaFinestraRicerca();
    qortest::Script<TFormRicer>([&](TFormRicer& r) {
      r.RadioGroup_Attivi.ItemIndex = AttiviSi;
      r.ComboBox_Campo1.ItemIndex = 2;
      r.ComboBox_Cond1.ItemIndex = CondContengono;
      r.ComboBox_Testo1.Text = "VITE";
      r.Button_CercaArchivio.Click();
      EXPECT_EQ(StatoRicerca.NumTrovati, 2);
      EXPECT_EQ(Righe(r, 3), inversa ? "A3,A1," : "A1,A3,");
      EXPECT_EQ(Trovati(), "A1,A3");
      EXPECT_EQ(Codici([](const ELEM* e) { return (e->NumPrecRic & kBit) != 0; }), "A1,A3");
      EXPECT_EQ(a->PE->Psucc->NumPrecRic, 4);  // A2 keeps its other steps
      // Fills outside a search read the archive again, not what the search found.
      for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrd = Codice(e)[0] == 'B';
      r.RiempiGriglia(false);
      EXPECT_EQ(StatoRicerca.NumTrovati, 2);
      EXPECT_EQ(Righe(r, 2), inversa ? "B2,B1" : "B1,B2");
      r.Button_VisTutti.Click();
      EXPECT_EQ(StatoRicerca.NumTrovati, 5);
      for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrd = Codice(e)[0] == 'B';
      // A search on the grid: only the grid's elements count.
      r.RadioGroup_Attivi.ItemIndex = AttiviTutti;
      r.ComboBox_Testo1.Text = "DADO";
      r.Button_CercaTabella.Click();
      EXPECT_EQ(Trovati(), "B1,B2");
      EXPECT_EQ(Codici([](const ELEM* e) { return (e->NumPrecRic & kBit) != 0; }), "B1,B2");
      r.Button_Annulla.Click();
    });
    EXPECT_FALSE(ApriRicerca(a, "Articoli", false, true, false, false, false, false));
    LiberaFinestraRicerca();
    AzzeraStatoRicerca();
  }
}

}  // namespace
