/*
 * Checks the archive model: the kinds of archive and their names, the fields of a record text, and
 * the list of elements. A predefined field number leads through CorrCampiDef to an entry of
 * DatiCampi, whose start and length pick a slice of the fixed-width text. The element functions do
 * the same on the text an element holds. Prepara builds the three-field layout the field tests
 * share, while the other tests set up bare archives of their own.
 */
#include "archive/qoglArch.h"

#include <gtest/gtest.h>

#include "common/qoGlobal.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class ArchModelTest : public qortest::QorTest {
 protected:
  // A clients archive of three fields: name 1..10, town 11..15, balance 16..25 (format 10).
  static void Prepara(RecArchivio& a) {
    a.TipoArc7 = AClienti7;
    a.Arita = 3;
    const struct {
      const char* nome;
      int inizio, lungh, numok, arrnm;
    } campi[] = {{"Nome", 1, 10, 0, 0}, {"Città", 11, 5, 0, 0}, {"Saldo", 16, 10, 1, 10}};
    // DatiCampi is filled from 1 and campi from 0, hence i - 1. With Arita at 3, the tests use 0
    // and 4 as invalid field numbers.
    for (int i = 1; i <= 3; ++i) {
      INF_CAMPI& c = a.DatiCampi[i];
      c.NomeCampo = campi[i - 1].nome;
      c.InizioCampo = campi[i - 1].inizio;
      c.LunghCampo = campi[i - 1].lungh;
      c.NUMOK = campi[i - 1].numok;
      c.ARRNM = campi[i - 1].arrnm;
    }
  }
};

TEST_F(ArchModelTest, KindsFamiliesAndLockSlots) {
  RecArchivio a;
  // APersonale78 appears twice: the articles flag moves it from family 1 to family 0 but leaves
  // its index and slot alone. AArtCli7 gets the same three values as the suppliers.
  const struct {
    Tarchivio tipo;
    bool articoli;
    int famiglia, indice, slot;
  } casi[] = {
      {AArticoli78, true, 0, 0, 53}, {AClienti7, false, 1, 1, 51}, {AFornitori7, false, 2, 2, 52},
      {APersonale78, true, 0, 3, 58}, {APersonale78, false, 1, 3, 58}, {AArtCli7, false, 2, 2, 52},
  };
  for (const auto& c : casi) {
    a.TipoArc7 = c.tipo;
    a.DAT.TipoArchArticoliOk = c.articoli;
    EXPECT_EQ(TrovaFamigliaArchivio(&a), c.famiglia) << int(c.tipo);
    EXPECT_EQ(TrovaIndiceArchivio(c.tipo), c.indice) << int(c.tipo);
    EXPECT_EQ(TrovaNumeroBlocco(&a), c.slot) << int(c.tipo);
  }
  EXPECT_TRUE(ControllaTipoArticoli(0, AArticoli78));
  EXPECT_FALSE(ControllaTipoArticoli(0, APersonale78));
  EXPECT_FALSE(ControllaTipoArticoli(2, APersonale78));
  EXPECT_TRUE(ControllaTipoArticoli(1, APersonale78));
}

TEST_F(ArchModelTest, PredefinedFieldLookUpRefusesWhatTheLayoutLacks) {
  RecArchivio a;
  Prepara(a);
  a.DAT.CorrCampiDef[1] = 3;
  a.DAT.CorrCampiDef[2] = 4;  // a field removed from the layout
  a.DAT.CorrCampiDef[89] = 2;
  // Slot 90 links to a field that exists, so the 0 expected for it shows that the number itself is
  // refused, while 89 is still accepted.
  a.DAT.CorrCampiDef[90] = 1;
  EXPECT_EQ(TrovaCampoDef(&a, 1), 3);
  EXPECT_EQ(TrovaCampoDef(&a, 89), 2);
  EXPECT_EQ(TrovaCampoDef(&a, 90), 0);
  EXPECT_EQ(TrovaCampoDef(&a, 0), 0);
  EXPECT_EQ(TrovaCampoDef(nullptr, 1), 0);
  EXPECT_EQ(TrovaCampoDef(&a, 2), 0);
  EXPECT_FALSE(EsisteCampoDef(&a, 2));
  EXPECT_TRUE(EsisteCampoDef(&a, 1));
  EXPECT_FALSE(EsisteCampoDef(&a, 5));  // no link at all
  EXPECT_EQ(LeggiNomeCampoDef(&a, 1), "Saldo");
  EXPECT_EQ(LeggiNomeCampo(&a, 4), "");
}

TEST_F(ArchModelTest, FieldsAreReadAndWrittenInPlace) {
  RecArchivio a;
  Prepara(a);
  a.DAT.CorrCampiDef[14] = 3;  // the balance plays predefined field 14
  std::string t;
  CreaRigaVuota(t, true);
  ASSERT_EQ(t.size(), 2040u);
  ScriviCampo(&a, t, "  Rossi\tMario  ", 1);      // cleaned: trimmed, control characters out
  ScriviCampo(&a, t, "Milano", 2);                // cut to 5
  ScriviCampo(&a, t, "1.234,50", 3);
  EXPECT_EQ(t.size(), 2040u);
  // The tab is dropped and not replaced, so the name fills its 10 positions exactly. The amount is
  // left-aligned and padded with blanks up to position 25.
  EXPECT_EQ(t.substr(0, 25), "RossiMario" "Milan" "1.234,50  ");
  std::string campo;
  EstraiCampoRecord(&a, t, 2, campo);
  EXPECT_EQ(campo, "Milan");
  EstraiCampoDef(&a, t, 14, campo);
  EXPECT_EQ(campo, "1.234,50");
  double v = 0;
  EXPECT_TRUE(EstraiValoreCampo(&a, v, t, 3));
  EXPECT_DOUBLE_EQ(v, 1234.5);
  // Set to 7 so that the failed read is seen to put v back to 0 and not just leave it alone.
  v = 7;
  EXPECT_FALSE(EstraiValoreCampo(&a, v, t, 4));
  EXPECT_EQ(v, 0);

  // An invalid field number changes nothing and reads nothing.
  const std::string prima = t;
  ScriviCampo(&a, t, "x", 0);
  ScriviCampo(&a, t, "x", 4);
  EXPECT_EQ(t, prima);
  EstraiCampoRecord(&a, t, 4, campo);
  EXPECT_EQ(campo, "");

  // A text that ends early (a loaded one keeps no trailing blanks) reads blanks past its end, as
  // far as the archive's records hold; a write pads the text so the value still lands at the
  // field's position.
  std::string corto = "Bianchi";
  EstraiCampoRecord(&a, corto, 1, campo);
  EXPECT_EQ(campo, "Bianchi   ");
  EstraiCampoRecord(&a, corto, 3, campo);
  EXPECT_EQ(campo, std::string(10, ' '));
  // The 7 characters get 8 blanks to reach position 15, the value goes to 16, and 9 more blanks
  // fill the field up to 25.
  ScriviCampo(&a, corto, "5", 3);
  EXPECT_EQ(corto, "Bianchi" + std::string(8, ' ') + "5" + std::string(9, ' '));

  // A slice that no record text holds (a damaged structure) is not written: the text keeps its
  // size instead of growing to what the numbers say.
  const struct {
    // Positions count from 1, so a slice may end at 2040 at the latest: 2031 with length 10 does,
    // with length 11 it doesn't. In the rows with 2147483647 a plain 32-bit sum of start and
    // length would overflow, so the bounds can't be checked that way.
    int32_t inizio, lungh;
    bool scritto;
  } fette[] = {{2031, 10, true}, {2031, 11, false}, {2041, 0, false}, {1, 2147483647, false},
               {2147483647, 2147483647, false}, {0, 5, false}, {5, -1, false}};
  for (const auto& f : fette) {
    a.DatiCampi[2].InizioCampo = f.inizio;
    a.DatiCampi[2].LunghCampo = f.lungh;
    std::string r = t;
    ScriviCampo(&a, r, "Zeta", 2);
    EXPECT_EQ(r.size(), 2040u) << f.inizio << " " << f.lungh;
    EXPECT_EQ(r != t, f.scritto) << f.inizio << " " << f.lungh;
  }
  a.DatiCampi[2].InizioCampo = 11;
  a.DatiCampi[2].LunghCampo = 5;

  // Through an element.
  ELEM* e = AccodaElemento(&a, nullptr, 1, 0, t);
  LeggiCampoElementoTrim(&a, e, 1, campo);
  EXPECT_EQ(campo, "RossiMario");
  LeggiCampoDefElemento(&a, e, 14, campo);
  EXPECT_EQ(campo, "1.234,50");
  EXPECT_TRUE(LeggiValoreElemento(&a, v, e, 3));
  EXPECT_DOUBLE_EQ(v, 1234.5);
  LeggiCampoElemento(&a, nullptr, 1, campo);
  EXPECT_EQ(campo, "");
  ImpostaTestoElementoDiretto(e, "abc");
  LeggiTestoElemento(nullptr, e, campo);
  EXPECT_EQ(campo, "abc");
  LeggiTestoElemento(&a, nullptr, campo);
  EXPECT_EQ(campo, "");
}

TEST_F(ArchModelTest, ElementListLinksBothWaysAndFrees) {
  RecArchivio a;
  ELEM* e1 = AccodaElemento(&a, nullptr, 10, 0, "a");
  ELEM* e3 = AccodaElemento(&a, e1, 30, 2, "c");
  // Goes in between e1 and e3, so the links on both sides must be set: e1 forward, e3 back, and
  // both of its own.
  ELEM* e2 = AccodaElemento(&a, e1, 20, 1, "b");  // after e1, before e3
  EXPECT_EQ(a.PE, e1);
  EXPECT_EQ(e1->Psucc, e2);
  EXPECT_EQ(e2->Psucc, e3);
  EXPECT_EQ(e3->Pprec, e2);
  EXPECT_EQ(e2->Pprec, e1);
  EXPECT_EQ(e3->Psucc, nullptr);
  EXPECT_EQ(e2->NumCodAuto, -1);
  EXPECT_FALSE(e2->ValidoSel);
  // A second pointer into the list: LiberaElementi has to clear it along with PE, or it would be
  // left pointing at a freed element. The local pointers e1, e2 and e3 must not be used after that
  // call.
  a.PElemtr = e2;
  LiberaElementi(&a);
  EXPECT_EQ(a.PE, nullptr);
  EXPECT_EQ(a.PElemtr, nullptr);
}

TEST_F(ArchModelTest, NamesOfKindsAndArchives) {
  const struct {
    Tarchivio tipo;
    const char *plur, *sing, *singDet, *plurDet;
  } casi[] = {
      {AArticoli78, "Articoli", "Articolo", "l'Articolo", "gli Articoli"},
      {AClienti7, "Clienti", "Cliente", "il Cliente", "i Clienti"},
      {AFornitori7, "Fornitori", "Fornitore", "il Fornitore", "i Fornitori"},
      {APersonale78, "Personale", "Elemento", "l'Elemento", "gli Elementi"},
      {AArtCliFor7, "Personale", "Elemento", "l'Elemento", "gli Elementi"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(TrovaNomeTipo(c.tipo), c.plur);
    EXPECT_EQ(TrovaNomeTipoSing(c.tipo), c.sing);
    EXPECT_EQ(TrovaNomeTipoSingDet(c.tipo), c.singDet);
    EXPECT_EQ(TrovaNomeTipoPlurDet(c.tipo), c.plurDet);
  }
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  // With no names set in DAT, both come from this file name, with a capital first letter and the
  // rest small. Names set there take precedence, trimmed and put in the same form.
  a.NOME_ARCH7 = "CLIENTI";
  EXPECT_EQ(LeggiNomeArchivio(&a), "Clienti");
  EXPECT_EQ(LeggiNomeElemento(&a), "Clienti");
  a.DAT.NomeFArchivio7 = "  elenco clienti ";
  a.DAT.NomeElementoArchivio7 = "CLIENTE";
  EXPECT_EQ(LeggiNomeArchivio(&a), "Elenco clienti");
  EXPECT_EQ(LeggiNomeElemento(&a), "Cliente");
  RecArchivio p;
  p.TipoArc7 = APersonale78;
  p.NOME_ARCH7 = "CONTATTI";
  EXPECT_EQ(LeggiNomeArchivio(&p), "Contatti");

  // The folder, with either separator, the extension and the case don't count. What is left must
  // match in full: "Fornitor" is a fixed archive, the nine-letter "FORNITORI" is not.
  EXPECT_TRUE(ControllaArchivioFisso("C:\\dati\\Fornitor.A1K", false));
  EXPECT_TRUE(ControllaArchivioFisso("/dati/clienti.A1K", false));
  EXPECT_FALSE(ControllaArchivioFisso("FORNITORI", false));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_TRUE(ControllaArchivioFisso("articoli", true));
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Non è possibile selezionare l'archivio Articoli");

  // The prefix follows the kind, with X for the value 4. Blanks and the accented letter are
  // dropped from the field name, and a third argument that isn't blank replaces the built name.
  EXPECT_EQ(CreaNomeFileCampo(AArticoli78, "codice a barre", ""), "A_CodiceaBarre");
  EXPECT_EQ(CreaNomeFileCampo(AClienti7, "Città", " "), "C_Citt");
  EXPECT_EQ(CreaNomeFileCampo(AFornitori7, "Sconto", ""), "F_Sconto");
  EXPECT_EQ(CreaNomeFileCampo(APersonale78, "Sconto", ""), "P_Sconto");
  EXPECT_EQ(CreaNomeFileCampo(4, "Sconto", ""), "X_Sconto");
  EXPECT_EQ(CreaNomeFileCampo(AClienti7, "Sconto", "Mia"), "Mia");
}

}  // namespace
