#include "archive/qoArcDef.h"

#include <gtest/gtest.h>

#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class ArcDefTest : public qortest::ArchiviTest {
 protected:
  // An archive whose fields have the given names, 10 characters each.
  static void Prepara(RecArchivio& a, Tarchivio tipo, const std::vector<std::string>& nomi) {
    a.TipoArc7 = tipo;
    a.NOME_ARCH7 = tipo == AArticoli78 ? "ARTICOLI" : tipo == AFornitori7 ? "FORNITOR" : "CLIENTI";
    a.DAT.TipoArchArticoliOk = tipo == AArticoli78;
    a.Arita = static_cast<int32_t>(nomi.size());
    for (size_t i = 0; i < nomi.size(); ++i) {
      a.DatiCampi[i + 1].NomeCampo = nomi[i];
      a.DatiCampi[i + 1].InizioCampo = static_cast<int32_t>(10 * i + 1);
      a.DatiCampi[i + 1].LunghCampo = 10;
    }
    CaricaNomiCampiDef(&a);
    AggiornaCorrCampiDef(&a);
  }
};

TEST_F(ArcDefTest, FieldsLinkToRolesByNameWithoutCase) {
  RecArchivio a;
  Prepara(a, AClienti7, {"Codice", "Città", "x", "y", "ragione sociale", "RAGIONE SOCIALE", "Email", "Ricerca rapida"});
  EXPECT_EQ(TrovaCampoDef(&a, 1), 5);  // the lower-numbered of two
  EXPECT_EQ(TrovaCampoDef(&a, 4), 2);
  EXPECT_EQ(TrovaCampoDef(&a, 8), 1);
  EXPECT_EQ(TrovaCampoDef(&a, 2), 0);
  EXPECT_EQ(TrovaCampoDaNomeDef(&a, 90), 0);
  EXPECT_EQ(a.DAT.CorrCampiDef[90], 0);
  // Special positions: physical numbers for iNc, predefined ones for Nc.
  EXPECT_EQ(a.DAT.iNcEmail, 7);
  EXPECT_EQ(a.DAT.iNcRicRapd, 8);
  EXPECT_EQ(a.DAT.iNcAttivo, 0);
  EXPECT_EQ(a.DAT.iNcColArt, 0);
  EXPECT_EQ(a.DAT.NcNote, 29);
  EXPECT_EQ(a.DAT.NcIncPag, 40);
  EXPECT_TRUE(a.DAT.EsisteCampoRicercaRapidaOk);

  // Field reads and writes by predefined number reach the linked physical field.
  std::string t;
  CreaRigaVuota(t, true);
  ScriviCampo(&a, t, "Rossi", TrovaCampoDef(&a, 1));
  ScriviCampo(&a, t, "Roma", TrovaCampoDef(&a, 4));
  EXPECT_EQ(t.substr(40, 10), "Rossi     ");
  std::string campo;
  EstraiCampoDef(&a, t, 1, campo);
  EXPECT_EQ(campo, "Rossi");
  EstraiCampoDef(&a, t, 4, campo);
  EXPECT_EQ(campo, "Roma");
  EstraiCampoDef(&a, t, 2, campo);  // no such field
  EXPECT_EQ(campo, "");

  // A field with an empty name plays no role, even where the family has no name.
  RecArchivio v;
  Prepara(v, AClienti7, {"Ragione Sociale", ""});
  EXPECT_EQ(TrovaCampoDef(&v, 60), 0);
}

TEST_F(ArcDefTest, RenamingAFieldCarriesItsPredefinedName) {
  RecArchivio a;
  Prepara(a, AClienti7, {"Codice", "b", "c", "d", "Ragione Sociale"});
  ImpostaNomeCampo(&a, 5, "  Nome ");
  EXPECT_EQ(a.DatiCampi[5].NomeCampo, "Nome");
  EXPECT_EQ(a.NomeCampiDef[1], "Nome");
  EXPECT_EQ(TrovaCampoDef(&a, 1), 5);
  // The names file is saved with the change: 90 lines.
  TQorTextFile f;
  ASSERT_TRUE(f.OpenRead(dati + "CLIENTI.NCD"));
  std::vector<std::string> righe;
  std::string r;
  while (f.ReadLine(r)) righe.push_back(r);
  ASSERT_EQ(righe.size(), 90u);
  EXPECT_EQ(righe[0], "Nome");
  EXPECT_EQ(righe[3], "Città");
  EXPECT_EQ(righe[52], "");
  EXPECT_NE(qortest::ReadFileBytes(dati + "CLIENTI.NCD").find("Nome\r\nContinuazione"), std::string::npos);

  // When predefined name 1 was already changed to something else, the link breaks.
  RecArchivio b;
  Prepara(b, AClienti7, {"Codice", "b", "c", "d", "Ragione Sociale"});
  b.NomeCampiDef[1] = "Denominazione";
  ImpostaNomeCampo(&b, 5, "Nome");
  EXPECT_EQ(b.NomeCampiDef[1], "Denominazione");
  EXPECT_EQ(TrovaCampoDef(&b, 1), 0);

  // A blank new name changes no predefined name; a link made in another case is lost on renaming,
  // since the old name is searched exactly.
  RecArchivio c;
  Prepara(c, AClienti7, {"ragione sociale"});
  RinominaCampoDef(&c, "Ragione Sociale", " ");
  EXPECT_EQ(c.NomeCampiDef[1], "Ragione Sociale");
  ASSERT_EQ(TrovaCampoDef(&c, 1), 1);
  ImpostaNomeCampo(&c, 1, "Nome");
  EXPECT_EQ(c.NomeCampiDef[1], "Ragione Sociale");
  EXPECT_EQ(TrovaCampoDef(&c, 1), 0);
}

TEST_F(ArcDefTest, NamesFileLoadsOverTheBuiltInNames) {
  RecArchivio a;
  Prepara(a, AArticoli78, {"Codice", "Descrizione articolo", "Ricerca Rapida"});
  a.DAT.GestireRicercaRapidaOk = true;
  LoadNomeCampiDef(&a);  // no file: built-in names
  EXPECT_EQ(a.NomeCampiDef[3], "Descrizione");
  EXPECT_EQ(TrovaCampoDef(&a, 3), 0);
  EXPECT_EQ(TrovaCampoDef(&a, 71), 3);
  EXPECT_TRUE(a.DAT.GestRicercaRapidaOk);

  // A short file: the lines it has replace the names, the lines it lacks read as empty.
  qortest::WriteFileBytes(dati + "ARTICOLI.NCD", "Codice\r\nBarre\r\nDescrizione articolo\r\n");
  a.DAT.GestireRicercaRapidaOk = false;
  LoadNomeCampiDef(&a);
  EXPECT_EQ(a.NomeCampiDef[1], "Codice");
  EXPECT_EQ(a.NomeCampiDef[2], "Barre");
  EXPECT_EQ(TrovaCampoDef(&a, 1), 1);
  EXPECT_EQ(TrovaCampoDef(&a, 3), 2);
  EXPECT_EQ(a.NomeCampiDef[22], "");
  EXPECT_EQ(TrovaCampoDef(&a, 22), 0);
  EXPECT_FALSE(a.DAT.GestRicercaRapidaOk);
  SaveNomeCampiDef(&a);
  RecArchivio b;
  Prepara(b, AArticoli78, {"Codice", "Descrizione articolo", "Ricerca Rapida"});
  LoadNomeCampiDef(&b);
  EXPECT_EQ(b.NomeCampiDef, a.NomeCampiDef);

  // While the program is leaving the file is neither read nor written.
  Rete.UscitaRete = true;
  b.NomeCampiDef[2] = "Altro";
  SaveNomeCampiDef(&b);
  Rete.UscitaRete = false;
  LoadNomeCampiDef(&b);
  EXPECT_EQ(b.NomeCampiDef[2], "Barre");
}

TEST_F(ArcDefTest, QuickSearchNeedsItsField) {
  RecArchivio a;
  Prepara(a, AArticoli78, {"Codice Articolo", "Descrizione"});
  a.DAT.GestireRicercaRapidaOk = true;
  ImpostaCampiSpeciali(&a);
  EXPECT_FALSE(a.DAT.EsisteCampoRicercaRapidaOk);
  EXPECT_FALSE(a.DAT.GestRicercaRapidaOk);
  EXPECT_EQ(a.DAT.NcPrcCrt, 64);

  // Suppliers: "Cod. Prima Nota" (22) gives the cash-journal field.
  RecArchivio f;
  Prepara(f, AFornitori7, {"Ragione Sociale", "Cod. Prima Nota", "Tipo Pagamento"});
  EXPECT_EQ(f.DAT.iNcRegPnot, 2);
  EXPECT_EQ(f.DAT.NcIncPag, 30);
  EXPECT_EQ(TrovaCampoDef(&f, 30), 3);
  // The fourth archive of the items type belongs to the items family.
  RecArchivio p;
  Prepara(p, APersonale78, {"Codice Articolo"});
  EXPECT_EQ(TrovaCampoDef(&p, 1), 0);
  p.DAT.TipoArchArticoliOk = true;
  CaricaNomiCampiDef(&p);
  AggiornaCorrCampiDef(&p);
  EXPECT_EQ(TrovaCampoDef(&p, 1), 1);
  EXPECT_EQ(TrovaNomeDefArchivio(&p, 22), "Quantità Attuale");
}

TEST_F(ArcDefTest, BuiltInNamesAndDefaultAttributes) {
  EXPECT_EQ(TrovaNomeDefAnagrafica(40, AFornitori7), "Libero");
  EXPECT_EQ(TrovaNomeDefAnagrafica(40, AClienti7), "Tipo Incasso");
  EXPECT_EQ(TrovaNomeDefAnagrafica(30, AFornitori7), "Tipo Pagamento");
  EXPECT_EQ(TrovaNomeDefAnagrafica(4, APersonale78), "Città");
  EXPECT_EQ(FormattaNomeDefNumero(68), "68 - Quantità Disponibile");
  EXPECT_EQ(TrovaNomeDefArticoli(72), "Tabella Prezzi x Quantità");
  EXPECT_EQ(TrovaNomeDefArticoli(73), "");

  RecArchivio art, cli, forn;
  Prepara(art, AArticoli78, {"x"});
  Prepara(cli, AClienti7, {"x"});
  Prepara(forn, AFornitori7, {"x"});
  EXPECT_EQ(TrovaLunghCampoDef(73, &art), 0);
  EXPECT_EQ(TrovaLunghCampoDef(3, &art), 60);
  EXPECT_EQ(TrovaLunghCampoDef(20, &cli), 3);
  EXPECT_EQ(TrovaLunghCampoDef(20, &forn), 2);
  EXPECT_EQ(TrovaLunghCampoDefTipo(28, 2), 12);
  EXPECT_EQ(TrovaColoreCampoDef(1, &art), 0x0000FF);
  EXPECT_EQ(TrovaColoreCampoDef(16, &art), 0x4080FF);
  EXPECT_EQ(TrovaPaginaCampoDef(4, &art), 4);
  EXPECT_EQ(TrovaPaginaCampoDef(19, &cli), 4);
  EXPECT_EQ(TrovaPaginaCampoDef(29, &forn), 4);
  EXPECT_EQ(TrovaPaginaCampoDef(60, &cli), 0);

  const struct {
    int n;
    Tarchivio tipo;
    int32_t valore, formato;
  } casi[] = {
      {5, AArticoli78, 1, 10},  {6, AArticoli78, 1, 12},   {24, AArticoli78, 2, 0}, {53, AArticoli78, 1, 26},
      {3, AArticoli78, 0, 0},   {16, AClienti7, 2, 0},     {41, AClienti7, 1, 10},  {41, APersonale78, 1, 10},
      {31, AFornitori7, 1, 10}, {22, AFornitori7, 0, 0},   {11, AFornitori7, 1, 10}, {80, AClienti7, 0, 0},
  };
  for (const auto& c : casi) {
    int32_t valore = -1, formato = -1;
    TrovaFormatoCampoDef(c.n, c.tipo, valore, formato);
    EXPECT_EQ(valore, c.valore) << c.n << " " << int(c.tipo);
    EXPECT_EQ(formato, c.formato) << c.n << " " << int(c.tipo);
  }
}

}  // namespace
