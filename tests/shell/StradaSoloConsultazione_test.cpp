// A clerk given "No modifica" on documents, or a blocked area, walked through the real main window:
// every road to a document (menu, tool bar, summary buttons and double click) and every save or
// posting road inside the windows it reaches. Looking is allowed wherever "No modifica" is given;
// nothing is saved and nothing is posted for a user refused it: the data folder (documents, stock,
// statements, due dates, cash journal) is byte for byte as before, and the refusal names the area.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qonumfatForm.h"
#include "platform/os/QorFile.h"
#include "printing/qofattstForm.h"
#include "shell/Qor_PgmForm.h"
#include "support/Accessi.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"

namespace StradaSoloConsultazione_test {

namespace fs = std::filesystem;

// Every file of the data folder with its bytes, but the logs that record what was tried and the
// settings the windows the user may look at keep (a kind's parameters, the multi-user settings and
// their copies); conImpostazioni keeps the kinds' parameters too, for the roads refused outright.
std::map<std::string, std::string> Cartella(bool conImpostazioni = false) {
  std::map<std::string, std::string> m;
  const fs::path radice = RisolviCartella(Cartelle.CartellaServer);
  for (const auto& e : fs::recursive_directory_iterator(radice)) {
    if (!e.is_regular_file()) continue;
    const std::string nome = e.path().filename().string();
    const std::string est = e.path().extension().string();
    if (est == ".log" || est == ".LOG" || est == ".tmp" || est == ".pos" || nome == "QorLog.dat" ||
        (!conImpostazioni && nome.rfind("Sys", 0) == 0) || nome.rfind("qouMulti.", 0) == 0)
      continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    m[fs::relative(e.path(), radice).string()] = testo.str();
  }
  return m;
}

// The files that differ from the snapshot, for the failure message.
std::string Differenze(const std::map<std::string, std::string>& prima, bool conImpostazioni = false) {
  const auto dopo = Cartella(conImpostazioni);
  std::string d;
  for (const auto& [n, t] : dopo)
    if (!prima.count(n) || prima.at(n) != t) d += n + " ";
  for (const auto& [n, t] : prima)
    if (!dopo.count(n)) d += "-" + n + " ";
  return d;
}

std::vector<std::string> Errori() {
  std::vector<std::string> v;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
    if (r.Text.rfind("Errore: ", 0) == 0) v.push_back(r.Text.substr(8));
  return v;
}

bool Mostrata(const char* classe) { return !ModalDriver::ShownOf(classe).empty(); }

const std::string kFatture = "Accesso \"Fatture Clienti\" non autorizzato";

class StradaSoloConsultazioneTest : public qortest::PercorsoTest {
 protected:
  void SetUp() override {
    PercorsoTest::SetUp();
    ApriPrincipale(principale);
    AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
    AccodaElementi(ArchArticoli,
                   {{{1, "VITE6"}, {3, "Vite M6 zincata"}, {4, "PZ"}, {5, "22"}, {6, "0,12"}, {22, "500"}}});
  }
  void TearDown() override {
    Accesso.ControlloAccessiOk = false;
    Accesso.UtenteAttivo.clear();
    PercorsoTest::TearDown();
  }
  // Document `numero` of a kind, of 4 May 2026, to client 1: 10 VITE6 at 0.12.
  static void Documento(TipoDocumento tipo, int32_t numero = 1) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2026;
    qortest::DocumentoProva p(numero);
    p.Destinatario(1, "Bianchi Forniture Srl").NumeroStampato().Data(4, 5, 2026).Riga({"VITE6", 10, 0.12, "Vite M6", 22});
    ASSERT_TRUE(p.Salva());
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  }
  static double Giacenza() {
    std::string v;
    LeggiCampoDefElemento(ArchArticoli, TrovaElementoCodice(ArchArticoli->PE, 1), 22, v);
    return LeggiNumeroOZero(v, 26);
  }
  static RecTestataDoc Testata(TipoDocumento tipo, int32_t numero = 1) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2026;
    DocAttivo.NumDocAttivo = numero;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  }
  static int RigheEstratto() {
    ELEM* c = TrovaElementoCodice(ArchClienti->PE, 1);
    if (!c || !CaricaEC(ArchClienti, c)) return 0;
    const int n = static_cast<int>(StatoEstC.ListaEC.size());
    LiberaEC();
    return n;
  }
  // The summary of `voce` with the whole year, row `riga` clicked, worked by `azione`.
  void Riepilogo(const std::string& voce, std::function<void(TFormRiepil&)> azione, int riga = 1) {
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRiepil>([azione, riga](TFormRiepil& f) {
      f.JvSg.Row = riga;
      f.JvSgClick();
      azione(f);
      f.BitBtn_Chiudi.Click();
    });
    principale.Voce(voce)->Click();
  }
  // The roads to an existing invoice: the number window of "Modifica" (menu and tool buttons), the
  // summary's "Visualizza doc." and its double click. apri runs one; the detail window is scripted.
  std::vector<std::pair<std::string, std::function<void()>>> StradeEsistente() {
    std::vector<std::pair<std::string, std::function<void()>>> v;
    auto numero = [] {
      qortest::Script<TFormNumFat>([](TFormNumFat& n) {
        n.SpinEdit1.Value = 1;
        n.BitBtn1.Click();
      });
    };
    TMenuItem* m = principale.Voce("Vendite/Fatture/Modifica");
    v.push_back({"menu Modifica", [m, numero] { numero(); m->Click(); }});
    for (auto& [chiave, b] : principale.Pulsanti)
      if (b->MenuItem == m) v.push_back({"tool button " + chiave, [b = b, numero] { numero(); b->Click(); }});
    v.push_back({"summary Visualizza doc.",
                 [this] { Riepilogo("Vendite/Fatture/Riepilogo", [](TFormRiepil& f) { f.BitBtn_Visualizza.Click(); }); }});
    v.push_back({"summary double click",
                 [this] { Riepilogo("Vendite/Fatture/Riepilogo", [](TFormRiepil& f) { f.JvSg.DblClick(); }); }});
    return v;
  }
  TForm1 principale;
};

// "No modifica" on invoices, the warehouse and collections blocked: every road to a new invoice is
// refused; every road to an existing one opens it locked, a line typed does not take, and no save
// road writes anything.
TEST_F(StradaSoloConsultazioneTest, NoModificaOpensInvoicesLockedAndNoRoadWritesThem) {
  ASSERT_NO_FATAL_FAILURE(Documento(1));
  qortest::UtenteConAccessi({{6, 'N'}, {8, 'B'}, {12, 'B'}});
  const auto prima = Cartella();
  const auto primaConImpostazioni = Cartella(true);

  // New documents: refused before the number window, before anything is written.
  std::vector<std::pair<std::string, std::function<void()>>> nuove;
  TMenuItem* nuova = principale.Voce("Vendite/Fatture/Nuova");
  nuove.push_back({"menu Nuova", [nuova] { nuova->Click(); }});
  for (auto& [chiave, b] : principale.Pulsanti)
    if (b->MenuItem == nuova) nuove.push_back({"tool button " + chiave, [b = b] { b->Click(); }});
  nuove.push_back({"summary Nuovo doc.",
                   [this] { Riepilogo("Vendite/Fatture/Riepilogo", [](TFormRiepil& f) { f.BitBtn_Nuovo.Click(); }); }});
  ASSERT_GE(nuove.size(), 3u);
  for (const auto& [strada, entra] : nuove) {
    SCOPED_TRACE(strada);
    ModalDriver::Reset();
    entra();
    EXPECT_FALSE(Mostrata("TFormNumFat"));
    EXPECT_FALSE(Mostrata("TFormMfat3"));
    EXPECT_EQ(Errori(), std::vector<std::string>{kFatture});
    // The summary is opened to look first, which may make the kind's parameters file.
    const bool guardando = strada.rfind("summary", 0) == 0;
    EXPECT_EQ(guardando ? Differenze(prima) : Differenze(primaConImpostazioni, true), "");
  }

  // Existing documents: each save road of the detail and header windows, by each road in.
  struct Salvataggio {
    const char* nome;
    std::function<void(TFormMfat3&)> prova;
    bool rifiuto;  // the refusal is shown (a save was asked for)
  };
  const Salvataggio salvataggi[] = {
      {"Salva", [](TFormMfat3& d) { d.BtnSalva.Click(); }, true},
      {"Salva ed Esci", [](TFormMfat3& d) { d.SalvaEsci1->Click(); }, true},
      {"Salva e Stampa", [](TFormMfat3& d) { d.SalvaStampa1->Click(); }, true},
      {"Salva come Nuovo Doc.", [](TFormMfat3& d) { d.SalvaNuovo1->Click(); }, true},
      // The close box: no "Vuoi salvare le modifiche", since nothing could change.
      {"close box", [](TFormMfat3& d) { d.Close(); }, false},
      {"Annulla", [](TFormMfat3& d) { d.BtnAnnulla.Click(); }, false},
  };
  for (const auto& [strada, entra] : StradeEsistente()) {
    for (const Salvataggio& s : salvataggi) {
      SCOPED_TRACE(strada + " then " + s.nome);
      ModalDriver::Reset();
      bool bloccato = false, sbloccabile = true, digitato = true;
      qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
        bloccato = !StatoTestata.DocumentoModificabile;
        sbloccabile = d.BtnSblocca.Visible;
        Digita(d, colQuantita, 1, "7");
        // The grid refuses the line: the quantity typed is not reformatted nor taken.
        digitato = StatoTestata.DocumentoVariato;
        s.prova(d);
      });
      entra();
      EXPECT_EQ(ModalDriver::PendingScripts(), 0);
      EXPECT_TRUE(bloccato);
      EXPECT_FALSE(sbloccabile);
      EXPECT_FALSE(digitato);
      for (const auto& r : ModalDriver::ShownOf("TFormDomand")) EXPECT_EQ(r.Text.find("Vuoi salvare"), std::string::npos);
      EXPECT_EQ(Errori(), s.rifiuto ? std::vector<std::string>{kFatture} : std::vector<std::string>{});
      EXPECT_FALSE(Mostrata("TFormFattSt"));
      EXPECT_EQ(Differenze(prima), "");
    }
  }

  // The header window's "Modifica" cannot unlock it, and "Salva" there is refused as well.
  ModalDriver::Reset();
  bool modificaAttiva = true, sbloccato = true;
  qortest::Script<TFormMfat3>([](TFormMfat3& d) { d.BtnTestata.Click(); });
  qortest::Script<TFormMfat1>([&](TFormMfat1& t) {
    modificaAttiva = t.CheckBox6.Enabled;
    t.CheckBox6.Checked = true;
    sbloccato = StatoTestata.DocumentoModificabile;
    t.BitBtn_Salva.Click();
  });
  StradeEsistente().front().second();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_FALSE(modificaAttiva);
  EXPECT_FALSE(sbloccato);
  EXPECT_EQ(Errori(), std::vector<std::string>{kFatture});
  EXPECT_EQ(Differenze(prima), "");
}

// The print window, opened from the menu and from the summary, with one right missing at a time.
// Each case prints a new invoice n (10 VITE6, the client without a payment code) with every
// posting ticked on: a posting the user may not make is unticked, disabled and says why, and
// "Effettua solo aggiornamento" makes only the others. Worked by hand from a stock of 500 and an
// empty statement, case by case. Header bits: 1 stock, 2 statement, 4 cash journal, 8 due dates.
TEST_F(StradaSoloConsultazioneTest, PrintWindowPostsOnlyWhatTheUserMayPost) {
  struct Caso {
    const char* strada;
    std::vector<std::pair<int, char>> aree;
    std::vector<bool> consentite;  // Magazzino, Estratto Conto, Prima Nota, Scadenzario
    std::string motivo;            // the hint of a refused tick
    double giacenza;               // after the case
    int righeEstratto;             // after the case
    int bit;                       // of invoice n
  };
  const std::string magazzino = "Accesso \"Magazzino\" non autorizzato";
  const std::string estratto = "Accesso \"E/C Clienti\" non autorizzato";
  const Caso casi[] = {
      {"Vendite/Fatture/Stampa", {}, {true, true, true, true}, "", 490, 1, 15},
      {"Vendite/Fatture/Stampa", {{12, 'B'}}, {false, true, true, true}, magazzino, 490, 2, 14},
      {"summary", {{12, 'N'}}, {false, true, true, true}, magazzino, 490, 3, 14},
      {"Vendite/Fatture/Stampa", {{10, 'B'}}, {true, false, true, true}, estratto, 480, 3, 13},
      {"Vendite/Fatture/Stampa", {{6, 'N'}}, {false, false, false, false}, kFatture, 480, 3, 0},
      {"summary", {{6, 'N'}, {8, 'B'}, {12, 'B'}}, {false, false, false, false}, kFatture, 480, 3, 0},
  };
  int32_t n = 0;
  for (const Caso& c : casi) {
    ++n;
    std::string aree;
    for (auto [a, l] : c.aree) aree += std::to_string(a) + l + " ";
    SCOPED_TRACE(std::string(c.strada) + " with " + aree);
    Accesso.ControlloAccessiOk = false;
    ASSERT_NO_FATAL_FAILURE(Documento(1, n));
    qortest::UtenteConAccessi(c.aree);
    const auto prima = Cartella();
    ModalDriver::Reset();
    std::vector<bool> abilitate, spuntate;
    std::vector<std::string> motivi;
    bool soloMagazzino = true;
    int32_t numero = 0;
    qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
      numero = w.SpinEdit4.Value;
      w.CheckBox13.Checked = true;  // "Consenti Modifica"
      TCheckBox* ticks[4] = {&w.CheckBox1_Mag, &w.CheckBox2_Eco, &w.CheckBox5_Pno, &w.CheckBox4_Sca};
      for (TCheckBox* t : ticks) {
        abilitate.push_back(t->Enabled);
        spuntate.push_back(t->Checked);
        if (!t->Enabled) motivi.push_back(t->Hint);
        // Whatever the window shows, the posting itself must not make a refused one.
        t->Checked = true;
      }
      soloMagazzino = w.Button_SoloMag.Enabled;
      w.BitBtn6.Click();
    });
    if (std::string(c.strada) == "summary")
      Riepilogo("Vendite/Fatture/Riepilogo", [](TFormRiepil& f) { f.BitBtn_Stampa.Click(); }, n);
    else
      principale.Voce(c.strada)->Click();
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    EXPECT_EQ(numero, n);
    EXPECT_EQ(abilitate, c.consentite);
    EXPECT_EQ(spuntate, c.consentite);  // the kind's defaults tick all four
    for (const std::string& m : motivi) EXPECT_EQ(m, c.motivo);
    EXPECT_EQ(soloMagazzino, c.consentite[0]);
    EXPECT_EQ(Giacenza(), c.giacenza);
    EXPECT_EQ(RigheEstratto(), c.righeEstratto);
    EXPECT_EQ(Testata(1, n).Aggiornamenti, c.bit);
    if (c.bit == 0) EXPECT_EQ(Differenze(prima), "");
  }
}

// The warehouse blocked: the stock-only button is disabled, and its routine refuses when reached.
TEST_F(StradaSoloConsultazioneTest, StockOnlyButtonRefusedWithoutTheWarehouse) {
  ASSERT_NO_FATAL_FAILURE(Documento(1));
  OpzioniComuni.ComandiRiservati = true;
  qortest::UtenteConAccessi({{12, 'N'}});
  const auto prima = Cartella();
  bool visibile = false, abilitato = true;
  qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
    visibile = w.Button_SoloMag.Visible;
    abilitato = w.Button_SoloMag.Enabled;
    w.Button_SoloMag.Click();  // disabled: nothing
    w.Button_SoloMagClick(nullptr);
  });
  principale.Voce("Vendite/Fatture/Stampa")->Click();
  EXPECT_TRUE(visibile);
  EXPECT_FALSE(abilitato);
  EXPECT_EQ(Errori(), std::vector<std::string>{"Accesso \"Magazzino\" non autorizzato"});
  EXPECT_EQ(Giacenza(), 500);
  EXPECT_EQ(Differenze(prima), "");
}

// The summary's commands that write a document ask the change right of its kind: "Ev" of orders
// and quotes ("Cf"), "Fase" of a kind with phases, "Reg. incasso" of invoices.
TEST_F(StradaSoloConsultazioneTest, SummaryCommandsThatWriteAskTheChangeRight) {
  struct Caso {
    TipoDocumento tipo;
    const char* voce;
    int area;
    const char* nome;
    std::function<void(TFormRiepil&)> azione;
  };
  const Caso casi[] = {
      {3, "Vendite/Ordini/Riepilogo", 19, "Ordini Clienti", [](TFormRiepil& f) { f.BitBtn_Ev.Click(); }},
      {7, "Acquisti/Ordini/Riepilogo", 20, "Ordini Fornitori", [](TFormRiepil& f) { f.BitBtn_Ev.Click(); }},
      {4, "Vendite/Preventivi/Riepilogo", 4, "Preventivi", [](TFormRiepil& f) { f.BitBtn_Ev.Click(); }},
      {3, "Vendite/Ordini/Riepilogo", 19, "Ordini Clienti", [](TFormRiepil& f) { f.BitBtn_Fase.Click(); }},
      {2, "Vendite/DdT/Riepilogo", 5, "DdT Clienti", [](TFormRiepil& f) { f.Label_Fase.Click(); }},
      {1, "Vendite/Registra Incassi", 6, "Fatture Clienti", [](TFormRiepil& f) { f.BitBtn_RegIncasso.Click(); }},
      {1, "Vendite/Registra Incassi", 6, "Fatture Clienti", [](TFormRiepil& f) { f.JvSg.DblClick(); }},
  };
  std::set<int> fatti;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.voce);
    Accesso.ControlloAccessiOk = false;
    if (fatti.insert(static_cast<int>(c.tipo)).second) {
      ASSERT_NO_FATAL_FAILURE(Documento(c.tipo));
      CaricaParametriTipo();
      ParametriDocumento.GestisciFasi = true;
      ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(c.tipo)));
    }
    qortest::UtenteConAccessi({{c.area, 'N'}});
    const auto prima = Cartella();
    ModalDriver::Reset();
    Riepilogo(c.voce, c.azione);
    EXPECT_EQ(Errori(), std::vector<std::string>{std::string("Accesso \"") + c.nome + "\" non autorizzato"});
    EXPECT_FALSE(Mostrata("TFormTabell"));
    EXPECT_FALSE(Mostrata("TFormIncDoc"));
    EXPECT_EQ(Testata(c.tipo).Incassato, 0);
    EXPECT_EQ(Differenze(prima), "");
  }
}

}  // namespace StradaSoloConsultazione_test
