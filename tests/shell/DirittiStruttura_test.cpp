// A user without the right "Costi di Acquisto" sees no purchase-cost field, and nothing he saves
// hides them from anyone else: each window that writes the items structure is used by him, then
// the administrator's reload shows every cost field as before. A login, also after "Metti in
// Pausa", applies the new user's rights to the archives already loaded.
#include <functional>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoPasswoForm.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoCategForm.h"
#include "shell/qoArcAtt.h"
#include "shell/qoArcAttForm.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchDtForm.h"
#include "shell/qoArchst.h"
#include "support/Finestre.h"

#include "ArchiviSpediti.h"

namespace {

// The predefined cost fields of the items archive.
constexpr int kCosti[] = {15, 28, 29, 30, 31, 33, 41, 43, 44, 52, 60, 61};

class DirittiStrutturaTest : public qortest::ArchiviSpeditiTest {
 protected:
  void SetUp() override {
    ArchiviSpeditiTest::SetUp();
    CartelleProgramma.CartellaProgramma = dir;
    Cartelle.CartellaDocumenti = dati;
    AzzeraStatoArchst();
    AzzeraUtenti();
    Utente(1, "ANNA", "A1", std::string(25, 'L'));
    Utente(2, "MARIO", "M2", std::string(23, 'L') + "BL");  // area 24, the costs, blocked
    Accesso.ControlloAccessiOk = true;
    SalvaUtenti();
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
  }
  void TearDown() override {
    AzzeraUtenti();
    ArchiviSpeditiTest::TearDown();
  }
  static void Utente(int n, const std::string& nome, const std::string& password, const std::string& lettere) {
    Utenti.NomeUtente[n] = nome;
    Utenti.PasswordUtente[n] = password;
    Utenti.LettereAccesso[n] = lettere;
    Utenti.UtenteAbilitato[n] = true;
  }
  // The login dialog answered with the user's name and password ("Metti in Pausa" asks the same).
  static bool Accedi(const std::string& nome, const std::string& password) {
    qortest::Script<TFormPassWord>([nome, password](TFormPassWord& d) {
      d.Edit_Nome.Text = nome;
      d.Edit_Password.Text = password;
      d.BitBtn_Ok.Click();
    });
    return ChiediAccessoUtente(true);
  }
  // Each cost field's four active flags, by predefined number, as a descriptor holds them.
  static std::vector<std::string> Flag(const RecArchivio* a) {
    std::vector<std::string> r;
    for (int d : kCosti) {
      const int f = TrovaCampoDef(a, d);
      if (f < 1) continue;
      const INF_CAMPI& c = a->DatiCampi[f];
      r.push_back(std::to_string(d) + ":" + std::to_string(c.CampoAttivoOk_0Ana1Ric_Def[0]) +
                  std::to_string(c.CampoAttivoOk_0Ana1Ric_Def[1]) + std::to_string(c.CampoAttivoOk_0Ana1Ric_Att[0]) +
                  std::to_string(c.CampoAttivoOk_0Ana1Ric_Att[1]));
    }
    return r;
  }
  // The items archive as the administrator loads it from the disk.
  static std::vector<std::string> FlagAmministratore() {
    const int stato = StatoArchivi.StatoNascondiCosti;
    StatoArchivi.StatoNascondiCosti = 0;
    RecArchivio a;
    a.TipoArc7 = AArticoli78;
    EXPECT_TRUE(CaricaArchivio(&a, "ARTICOLI", false, true));
    LiberaElementi(&a);
    StatoArchivi.StatoNascondiCosti = stato;
    return Flag(&a);
  }
  static bool Visibile(const RecArchivio* a, int d) {
    const int f = TrovaCampoDef(a, d);
    return f >= 1 && a->DatiCampi[f].CampoAttivoOk_0Ana1Ric_Att[0];
  }
};

TEST_F(DirittiStrutturaTest, TheWritersOfTheStructureNeverStoreWhatIsHiddenFromTheirUser) {
  const std::vector<std::string> prima = FlagAmministratore();
  ASSERT_EQ(prima.size(), std::size(kCosti));
  ASSERT_TRUE(Visibile(ArchArticoli, 28));
  struct Scrittore {
    const char* nome;
    std::function<void()> usa;
  };
  const Scrittore scrittori[] = {
      {"Personalizza Categorie",
       [] {
         qortest::Script<TFormCateg>([](TFormCateg& f) {
           f.Edit1.Text = "Settore";
           f.Button_Ok.Click();
         });
         ApriFinestraCategorie(3);
       }},
      {"Personalizza Anagrafica",
       [] {
         qortest::Script<TFormArcAtt>([](TFormArcAtt& f) { f.BitBtn_Ok.Click(); });
         ApriPersonalizzaAnagrafica(ArchArticoli);
       }},
      {"field editor",
       [] {
         qortest::Script<TFormArchDt>([](TFormArchDt& f) { f.BitBtn_Ok.Click(); });
         ApriDatiCampi(ArchArticoli, true);
       }},
      {"structure step", [] { ASSERT_TRUE(ApplicaPassoStruttura(ArchArticoli, {kStrAggiungi, 3, 10, "Reparto"})); }},
  };
  for (const Scrittore& s : scrittori) {
    SCOPED_TRACE(s.nome);
    ASSERT_TRUE(Accedi("MARIO", "M2"));
    EXPECT_FALSE(Visibile(ArchArticoli, 28));  // "Costo Ultimo" hidden from him
    s.usa();
    EXPECT_EQ(FlagAmministratore(), prima);
    ASSERT_TRUE(Accedi("ANNA", "A1"));
    EXPECT_TRUE(Visibile(ArchArticoli, 28));
    EXPECT_EQ(Flag(ArchArticoli), prima);
  }
}

// ANNA pauses, MARIO logs in: his window shows no cost field at once; after him ANNA sees them all
// again, without a reload.
TEST_F(DirittiStrutturaTest, ALoginAppliesTheNewUsersRightsAtOnce) {
  const std::vector<std::string> tutti = FlagAmministratore();
  ASSERT_TRUE(Accedi("ANNA", "A1"));
  EXPECT_EQ(Flag(ArchArticoli), tutti);
  ASSERT_TRUE(Accedi("MARIO", "M2"));
  for (int d : kCosti) EXPECT_FALSE(Visibile(ArchArticoli, d)) << d;
  EXPECT_TRUE(Visibile(ArchArticoli, 1));
  ASSERT_TRUE(Accedi("ANNA", "A1"));
  EXPECT_EQ(Flag(ArchArticoli), tutti);
  // The clients archive has no cost field: untouched either way.
  EXPECT_TRUE(Visibile(ArchClienti, 1));
}

}  // namespace
