// Import of archives from text files: the parameter file, the values of a line, the METEL preset
// and runs over real archives.
#include "masterdata/qoImpTxt.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "InserProva.h"
#include "LayoutProva.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglPnoM.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "platform/os/Clock.h"
#include "common/qoDomandForm.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "masterdata/qoImpTxtForm.h"
#include "archive/qoTabArc.h"
#include "shell/qoArchDt.h"
#include "shell/qoArchDtForm.h"
#include "shell/qoArchst.h"
#include "statistics/qoExpTot.h"
#include "warehouse/qoPnMInv.h"
#include "support/Accessi.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qortest {
namespace {

class ImpTxtTest : public InserProva {
 protected:
  RecParImp Parametri(RecArchivio* a, bool importa) {
    RecParImp p;
    InizializzaCampiImp(a, p, importa);
    for (size_t r = 1; r < p.Campi.size(); ++r) p.Campi[r][5] = "N";
    return p;
  }
  // Field of predefined number d read from position pos (delimited) or character pos (fixed).
  static void Leggi(RecArchivio* a, RecParImp& p, int d, int pos, int lung = 99) {
    const int n = TrovaCampoDef(a, d);
    ASSERT_GT(n, 0);
    p.Campi[n][3] = std::to_string(pos);
    p.Campi[n][4] = std::to_string(lung);
    p.Campi[n][5] = "S";
  }
  std::string Dati(const std::vector<std::string>& righe) {
    const std::string path = dir + "dati.txt";
    WriteFileBytes(path, JoinLines(righe));
    return path;
  }
  static std::string Campo(RecArchivio* a, ELEM* e, int d) {
    std::string s;
    LeggiCampoElementoTrim(a, e, TrovaCampoDef(a, d), s);
    return s;
  }
  static ELEM* Trova(RecArchivio* a, int d, const std::string& v) {
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (Campo(a, e, d) == v) return e;
    return nullptr;
  }
  // A new element with these predefined fields, on disk and at the end of the list.
  static ELEM* Aggiungi(RecArchivio* a, const std::vector<std::pair<int, std::string>>& campi) {
    return AggiungiElementoProva(a, campi);
  }
  // Lines "description;VAT code" imported (nuovi) or updating the chosen elements by description.
  std::unique_ptr<TImportazione> ImportaIva(RecArchivio* a, bool nuovi, const std::vector<std::string>& righe) {
    const int iva = TrovaCampoDef(a, 5);
    RecParImp p = Parametri(a, nuovi);
    p.Delimitatore = 3;
    p.Chiave = 1;  // "Descrizione"
    Leggi(a, p, 3, 1);
    p.Campi[iva][3] = "2";  // the length stays the field's own
    p.Campi[iva][5] = "S";
    p.NomeFileDati = Dati(righe);
    ModalDriver::Reset();
    auto imp = std::make_unique<TImportazione>(a, p, nuovi, static_cast<int>(righe.size()));
    imp->ImportaAggiorna();
    return imp;
  }
  static int Conta(RecArchivio* a, int d, const std::string& v) {
    int n = 0;
    for (ELEM* e = a->PE; e; e = e->Psucc) n += Campo(a, e, d) == v;
    return n;
  }
};

TEST_F(ImpTxtTest, ParameterFileLayoutAndRoundTrip) {
  RecParImp p = Parametri(ArchClienti, true);
  p.NomeFileDati = "  c:\\dati\\clienti.csv ";
  p.Importare = 1;
  p.Chiave = 0;
  p.Delimitatore = 3;
  p.Salta = 2;
  p.RighePerRecord = 4;
  p.ConfermaOk = p.SaltaOk = p.MoltiplicaOk = p.DivisoreOk = true;
  p.AnteprimaOk = false;
  p.Moltiplicatore = "0,5";
  p.Separatore = 1;
  p.DivPosizione = "120";
  p.DivLunghezza = "6";
  p.Campi[1][3] = "2";
  p.Campi[1][6] = "S";
  p.Campi[1][7] = "valore\x01";
  const std::string path = PercorsoParImp("Prova");
  EXPECT_EQ(path, dati + "Prova.fpi");
  ASSERT_TRUE(SaveParImp(path, p));
  const std::vector<std::string> l = ReadLines(path);
  const int n = ArchClienti->Arita;
  // The rows' field names follow the end an earlier version reads to.
  ASSERT_EQ(l.size(), static_cast<size_t>(54 + 6 * n + 31 + n + 1));
  EXPECT_EQ(l[0], "VersZOZ_30.09_2003");
  EXPECT_EQ(l[1], std::to_string(n));
  EXPECT_EQ(l[2], "7");
  const std::vector<std::string> testata = {"c:\\dati\\clienti.csv", "1", "0", "0", "3", "2", "4", "1", "1", "0",
                                            "0", "0", "1", "0,5", "0", "0", "1", "1", "120", "6"};
  for (size_t i = 0; i < testata.size(); ++i) EXPECT_EQ(l[3 + i], testata[i]) << "line " << 4 + i;
  for (int i = 23; i < 53; ++i) EXPECT_EQ(l[i], "0");
  EXPECT_EQ(l[53], "##FineDatiParImp##");
  // Row 1: columns 2 to 7.
  const std::vector<std::string> riga1 = {p.Campi[1][2], "2", p.Campi[1][4], "N", "S", "valore"};
  for (size_t i = 0; i < riga1.size(); ++i) EXPECT_EQ(l[54 + i], riga1[i]);
  for (size_t i = 54 + 6 * n; i < 54 + 6 * n + 30; ++i) EXPECT_EQ(l[i], "0");
  EXPECT_EQ(l[54 + 6 * n + 30], "##FineDatiParImp##");
  for (int r = 1; r <= n; ++r) EXPECT_EQ(l[54 + 6 * n + 30 + r], TogliSpazi(ArchClienti->DatiCampi[r].NomeCampo));
  EXPECT_EQ(l.back(), "##FineDatiParImp##");

  RecParImp q = Parametri(ArchClienti, true);
  ASSERT_TRUE(LoadParImp(path, q));
  EXPECT_EQ(q.NomeFileDati, "c:\\dati\\clienti.csv");
  EXPECT_EQ(q.Moltiplicatore, "0,5");
  EXPECT_EQ(std::make_tuple(q.Importare, q.Chiave, q.Delimitatore, q.Salta, q.RighePerRecord, q.Separatore),
            std::make_tuple(1, 0, 3, 2, 4, 1));
  EXPECT_TRUE(q.ConfermaOk && q.SaltaOk && q.MoltiplicaOk && q.DivisoreOk && !q.AnteprimaOk);
  p.Campi[1][7] = "valore";
  EXPECT_EQ(q.Campi, p.Campi);
}

TEST_F(ImpTxtTest, UpdateFileReadIntoImportTableLeavesLastColumnsBlank) {
  RecParImp u = Parametri(ArchClienti, false);
  for (size_t r = 1; r < u.Campi.size(); ++r) u.Campi[r][3] = std::to_string(r);
  ASSERT_TRUE(SaveParImp(PercorsoParImp("Agg"), u));
  EXPECT_EQ(ReadLines(dati + "Agg.fpi")[2], "5");
  RecParImp i = Parametri(ArchClienti, true);
  i.Campi[3][6] = "S";
  i.Campi[3][7] = "x";
  ASSERT_TRUE(LoadParImp(PercorsoParImp("Agg"), i));
  for (size_t r = 1; r < i.Campi.size(); ++r) {
    EXPECT_EQ(i.Campi[r][3], std::to_string(r));
    EXPECT_EQ(i.Campi[r][5], "N");
  }
  EXPECT_EQ(i.Campi[3][6], "");  // not in the file: blank
  EXPECT_EQ(i.Campi[3][7], "");
  // And an import file read into an update table fills columns 2 to 5 only.
  RecParImp a = Parametri(ArchClienti, true);
  a.Campi[2][7] = "costante";
  ASSERT_TRUE(SaveParImp(PercorsoParImp("Imp"), a));
  RecParImp b = Parametri(ArchClienti, false);
  ASSERT_TRUE(LoadParImp(PercorsoParImp("Imp"), b));
  EXPECT_EQ(b.Campi[2][7], "");
  EXPECT_EQ(b.Campi[2][5], "N");
}

TEST_F(ImpTxtTest, MissingParameterFileWarnsAndKeepsSettings) {
  RecParImp p = Parametri(ArchClienti, true);
  p.Delimitatore = 5;
  EXPECT_FALSE(LoadParImp(dati + "Manca.fpi", p));
  EXPECT_EQ(p.Delimitatore, 5);
  const auto shown = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "Attenzione! Parametri d'importazione non trovati (" + dati + "Manca.fpi)");
}

TEST_F(ImpTxtTest, DelimitersSplitTheLine) {
  struct Caso {
    int scelta;
    std::string riga;
    std::vector<std::string> valori;
  };
  const Caso casi[] = {
      {0, "a,b;c", {"a,b;c"}},         {1, "a,b,,d", {"a", "b", "", "d"}}, {2, "a\tb", {"a", "b"}},
      {3, "a;b", {"a", "b"}},          {4, "a:b", {"a", "b"}},             {5, "a b", {"a", "b"}},
      {6, "a$b", {"a", "b"}},          {7, "a#b", {"a", "b"}},             {8, "a@b", {"a", "b"}},
      {9, "a|b", {"a", "b"}},          {10, "a*b", {"a", "b"}},            {11, "a\tb\t", {"a", "b", ""}},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(DividiRiga(c.riga, DelimitatoreScelto(c.scelta), 0), c.valori) << "delimiter " << c.scelta;
}

TEST_F(ImpTxtTest, QuotedValuesKeepTheirDelimiter) {
  struct Caso {
    std::string riga;
    char q;
    std::vector<std::string> valori;
  };
  const Caso casi[] = {
      {"\"Rossi, Mario\",Roma", '"', {"Rossi, Mario", "Roma"}},
      {"\"Bar \"\"Sport\"\"\",TO", '"', {"Bar \"Sport\"", "TO"}},
      {"'l''arte',x", '\'', {"l'arte", "x"}},
      {"\"Rossi, Mario\",Roma", 0, {"\"Rossi", " Mario\"", "Roma"}},  // no separator: split as before
  };
  for (const Caso& c : casi) EXPECT_EQ(DividiRiga(c.riga, ",", c.q), c.valori) << c.riga;
}

TEST_F(ImpTxtTest, ValuesOfFields) {
  RecArchivio* a = ArchArticoli;
  const int prezzo = TrovaCampoDef(a, 6), codice = TrovaCampoDef(a, 1);
  ASSERT_GT(prezzo, 0);
  ASSERT_EQ(a->DatiCampi[prezzo].NUMOK, 1);
  const int arr = a->DatiCampi[prezzo].ARRNM;
  struct Caso {
    int tipoRiga, delim;
    bool molt;
    std::string fattore;
    bool div;
    std::string riga, posizione, lunghezza;
    int campo;
    std::string atteso;
  };
  const std::string metel = std::string(108, ' ') + "00000012345" + std::string(100, ' ');
  std::string conDiv = metel;
  conDiv.replace(119, 6, "000010");
  std::string divZero = metel;
  divZero.replace(119, 6, "000000");
  const Caso casi[] = {
      {0, 1, false, "", false, "A1,B2", "3", "10", codice, ""},                      // fewer values
      {0, 0, false, "", false, "A1,B2", "1", "10", codice, "A1,B2"},                 // niente: value 1
      {0, 0, false, "", false, "A1,B2", "2", "10", codice, ""},                      // niente: only 1
      {0, 1, false, "", false, "ABCDEF,x", "1", "3", codice, "ABC"},                 // cut to the length
      {1, 0, false, "", false, "  XYZ  12", "3", "3", codice, "XYZ"},               // fixed width
      {0, 1, false, "", false, "a,1234,5", "2", "20", prezzo, FormattaNumero(arr, true, 1234)},
      {1, 0, true, "0.01", false, metel, "109", "11", prezzo, FormattaNumero(arr, true, 123.45)},
      {1, 0, true, "0.01", true, conDiv, "109", "11", prezzo, FormattaNumero(arr, true, 12.345)},
      {1, 0, true, "0.01", true, divZero, "109", "11", prezzo, FormattaNumero(arr, true, 123.45)},
      {0, 1, false, "", false, "a,0", "2", "20", prezzo, ""},                        // blank for zero
  };
  for (const Caso& c : casi) {
    RecParImp p = Parametri(a, true);
    p.TipoRiga = c.tipoRiga;
    p.Delimitatore = c.delim;
    p.MoltiplicaOk = c.molt;
    p.Moltiplicatore = c.fattore;
    p.DivisoreOk = c.div;
    p.DivPosizione = "120";
    p.DivLunghezza = "6";
    p.Campi[c.campo][3] = c.posizione;
    p.Campi[c.campo][4] = c.lunghezza;
    p.Campi[c.campo][5] = "S";
    TImportazione imp(a, p, true, 1);
    imp.ImpostaRiga(c.riga);
    EXPECT_EQ(imp.EstraiValoreRiga(c.campo), c.atteso) << c.riga << " @" << c.posizione;
  }
}

TEST_F(ImpTxtTest, MetelPresetFillsTheItemLayout) {
  RecArchivio* a = ArchArticoli;
  RecParImp p = Parametri(a, true);
  p.Campi[TrovaCampoDef(a, 8)][5] = "S";
  ImpostaListiniMetel(a, p);
  EXPECT_TRUE(p.MetelOk && p.SaltaOk && p.MoltiplicaOk && p.DivisoreOk);
  EXPECT_EQ(std::make_tuple(p.TipoRiga, p.Salta, p.Moltiplicatore, p.DivPosizione, p.DivLunghezza),
            std::make_tuple(1, 1, std::string("0.01"), std::string("120"), std::string("6")));
  const std::pair<int, std::pair<int, int>> attesi[] = {{1, {1, 16}},  {2, {20, 13}}, {3, {33, 43}},
                                                        {42, {76, 5}}, {6, {109, 11}}, {4, {129, 3}}};
  int letti = 0;
  for (size_t r = 1; r < p.Campi.size(); ++r) letti += p.Campi[r][5] == "S";
  for (auto [d, pl] : attesi) {
    const int n = TrovaCampoDef(a, d);
    if (n < 1) continue;
    EXPECT_EQ(p.Campi[n][3], std::to_string(pl.first)) << d;
    EXPECT_EQ(p.Campi[n][4], std::to_string(pl.second)) << d;
    EXPECT_EQ(p.Campi[n][5], "S");
  }
  int presenti = 0;
  for (auto [d, pl] : attesi) presenti += TrovaCampoDef(a, d) > 0;
  EXPECT_EQ(letti, presenti);
  EXPECT_EQ(p.Campi[TrovaCampoDef(a, 5)][6], "S");
  EXPECT_EQ(p.Campi[TrovaCampoDef(a, 5)][7], "22");
  // Not for a clients archive.
  RecParImp c = Parametri(ArchClienti, true);
  ImpostaListiniMetel(ArchClienti, c);
  EXPECT_FALSE(c.MetelOk);

  // A METEL line imported: header skipped, price converted, VAT set.
  std::string riga = std::string(200, ' ');
  auto metti = [&](int pos, const std::string& s) { riga.replace(pos - 1, s.size(), s); };
  metti(1, "MET-001");
  metti(33, "Cavo unipolare");
  metti(109, "00000012345");
  metti(120, "000001");
  metti(129, "MT");
  p.NomeFileDati = Dati({"intestazione METEL", riga});
  TImportazione imp(a, p, true, 2);
  imp.ImportaAggiorna();
  ELEM* e = Trova(a, 1, "MET-001");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Campo(a, e, 3), "Cavo unipolare");
  EXPECT_EQ(Campo(a, e, 6), TogliSpazi(FormattaNumero(a->DatiCampi[TrovaCampoDef(a, 6)].ARRNM, true, 123.45)));
  EXPECT_EQ(Campo(a, e, 5), "22");
  EXPECT_EQ(imp.LetteRighe, 1);
}

TEST_F(ImpTxtTest, ImportMatchesKeysAndSkipsBlankLines) {
  RecArchivio* a = ArchClienti;
  RecParImp p = Parametri(a, true);
  p.Delimitatore = 3;
  p.Chiave = 1;  // "Nome"
  Leggi(a, p, 1, 1);
  Leggi(a, p, 4, 2);
  Aggiungi(a, {{1, "Bianchi Spa"}, {4, "Torino"}});
  const std::string esistente = "Bianchi Spa";
  const int prima = ContaElementi(a->PE);
  p.NomeFileDati = Dati({"  " + Minuscolo(esistente) + "  ;Altrove", "Nuovo Srl;Roma", "NUOVO SRL ;Milano", ";",
                         "Altro;Bari"});
  std::vector<std::string> risultati;
  TImportazione imp(a, p, true, 5);
  imp.Caption = "Importa Nuovi Clienti";
  imp.Risultato = [&](const std::string& s) { risultati.push_back(s); };
  imp.ImportaAggiorna();
  EXPECT_EQ(ContaElementi(a->PE), prima + 2);
  EXPECT_EQ(Conta(a, 1, "Nuovo Srl"), 1);
  EXPECT_EQ(Campo(a, Trova(a, 1, "Nuovo Srl"), 4), "Roma");
  EXPECT_EQ(Conta(a, 1, "Altro"), 1);
  EXPECT_EQ(imp.LetteRighe, 5);
  // The blank line was attempted (and counted) but created nothing.
  EXPECT_EQ(risultati, (std::vector<std::string>{"Inizio - Importa Nuovi Clienti", "02 - 01: Nuovo Srl", "04 - 02: ",
                                                 "05 - 03: Altro", "Fine - Importa Nuovi Clienti"}));
  // The records are on disk: a reload finds them.
  ASSERT_TRUE(CaricaArchivio(a, a->NOME_ARCH7, false, true));
  EXPECT_EQ(ContaElementi(a->PE), prima + 2);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Operazione Terminata");
}

// An imported value wider than its field is left out, never cut: the field keeps its former value
// (empty on a new element), and the end of the run lists it with its line. VAT codes arrive as
// their digits; a new installation's VAT field holds every shipped code.
TEST_F(ImpTxtTest, AValueWiderThanItsFieldIsLeftOutAndTheFormerOneKept) {
  RecArchivio* a = ArchArticoli;
  const int iva = TrovaCampoDef(a, 5);
  ASSERT_GT(iva, 0);
  ASSERT_EQ(a->DatiCampi[iva].LunghCampo, 4);
  const auto importa = [&](bool nuovi, const std::vector<std::string>& righe) { return ImportaIva(a, nuovi, righe); };
  // A new installation's 4 characters.
  auto imp = importa(true, {"Servizio esente;1000", "Ricambio;22", "Strano;22000"});
  EXPECT_EQ(Campo(a, Trova(a, 3, "Servizio esente"), 5), "1000");
  EXPECT_EQ(Campo(a, Trova(a, 3, "Ricambio"), 5), "22");
  ASSERT_NE(Trova(a, 3, "Strano"), nullptr);
  EXPECT_EQ(Campo(a, Trova(a, 3, "Strano"), 5), "");
  ASSERT_EQ(imp->NonEntrati.size(), 1u);
  EXPECT_NE(imp->NonEntrati[0].find("Riga 3: Il valore \"22000\""), std::string::npos) << imp->NonEntrati[0];
  EXPECT_NE(imp->NonEntrati[0].find("non entra nel campo \"IVA\", lungo 4 caratteri"), std::string::npos);
  const std::string fine = ModalDriver::ShownOf("TFormDomand").back().Text;
  EXPECT_NE(fine.find("Operazione Terminata\n1 valori non importati perché più lunghi del loro campo"), std::string::npos)
      << fine;
  EXPECT_NE(fine.find("Riga 3: "), std::string::npos) << fine;
  // An archive made before, with 2 characters: the update keeps 22 where 1000 does not fit.
  const int spostamento = 2 - a->DatiCampi[iva].LunghCampo;
  a->DatiCampi[iva].LunghCampo = 2;
  for (int n = iva + 1; n <= a->Arita; ++n) a->DatiCampi[n].InizioCampo += spostamento;
  ELEM* e = Aggiungi(a, {{3, "Visita"}, {5, "22"}});
  ImpostaValidoSel(a->PE, true);
  imp = importa(false, {"Visita;1000"});
  EXPECT_EQ(Campo(a, e, 5), "22");
  ASSERT_EQ(imp->NonEntrati.size(), 1u);
  EXPECT_NE(imp->NonEntrati[0].find("\"IVA\", lungo 2 caratteri"), std::string::npos) << imp->NonEntrati[0];
  imp = importa(false, {"Visita;10"});
  EXPECT_EQ(Campo(a, e, 5), "10");
  EXPECT_TRUE(imp->NonEntrati.empty());
}

// A VAT code the firm's table (22, 10, 5, 4 ...) lacks never gets in: a new item at 50 or 2 is not
// made, an item updated with 50 keeps its 22; each line is named at the end of the run.
TEST_F(ImpTxtTest, AVatCodeOutsideTheTableWritesNothingOfItsElement) {
  RecArchivio* a = ArchArticoli;
  ASSERT_FALSE(AliquotaInTabella(50));
  const auto importa = [&](bool nuovi, const std::vector<std::string>& righe) { return ImportaIva(a, nuovi, righe); };
  auto imp = importa(true, {"Penne;50", "Matite;22", "Gomme;2"});
  EXPECT_EQ(Trova(a, 3, "Penne"), nullptr);
  EXPECT_EQ(Trova(a, 3, "Gomme"), nullptr);
  ASSERT_NE(Trova(a, 3, "Matite"), nullptr);
  EXPECT_EQ(imp->IvaRifiutate, (std::vector<std::string>{
                                   "Riga 1: Il codice IVA 50 (articolo \"Penne\") non è nella tabella IVA",
                                   "Riga 3: Il codice IVA 2 (articolo \"Gomme\") non è nella tabella IVA"}));
  const std::string fine = ModalDriver::ShownOf("TFormDomand").back().Text;
  EXPECT_NE(fine.find("Codici IVA fuori dalla tabella IVA: 2 righe non importate (nessun dato della riga è stato scritto):\n"
                      "Riga 1: Il codice IVA 50"),
            std::string::npos)
      << fine;
  ImpostaValidoSel(a->PE, true);
  imp = importa(false, {"Matite;50"});
  EXPECT_EQ(Campo(a, Trova(a, 3, "Matite"), 5), "22");
  EXPECT_EQ(imp->IvaRifiutate,
            (std::vector<std::string>{"Riga 1: Il codice IVA 50 (articolo \"Matite\") non è nella tabella IVA"}));
  EXPECT_EQ(imp->Aggiornati, 0);
}

// A key wider than its field (a 16-character code in the 15-character "Codice Articolo", as a METEL
// list may hold) is left out and listed, and no element is made with a blank code, run after run;
// the code that fits is imported once.
TEST_F(ImpTxtTest, AnElementWhoseKeyDoesNotFitIsNotMade) {
  RecArchivio* a = ArchArticoli;
  ASSERT_EQ(a->DatiCampi[TrovaCampoDef(a, 1)].LunghCampo, 15);
  const int prima = a->NUM_EL_ARCH;
  for (int giro = 1; giro <= 2; ++giro) {
    SCOPED_TRACE(giro);
    RecParImp p = Parametri(a, true);
    p.Delimitatore = 3;
    p.Chiave = 0;  // "Cod. Articolo"
    Leggi(a, p, 1, 1);
    Leggi(a, p, 3, 2);
    p.NomeFileDati = Dati({"ABCDEFGHIJKLMNOP;Sedici caratteri", "ABCDEFGHIJKLMNO;Quindici caratteri"});
    ModalDriver::Reset();
    TImportazione imp(a, p, true, 2);
    imp.ImportaAggiorna();
    EXPECT_EQ(a->NUM_EL_ARCH, prima + 1);
    EXPECT_EQ(Conta(a, 1, ""), 0);
    EXPECT_EQ(Conta(a, 1, "ABCDEFGHIJKLMNO"), 1);
    EXPECT_EQ(Trova(a, 3, "Sedici caratteri"), nullptr);
    ASSERT_EQ(imp.NonEntrati.size(), 1u);
    EXPECT_EQ(imp.NonEntrati[0],
              "Riga 1: Il valore \"ABCDEFGHIJKLMNOP\" (16 caratteri) non entra nel campo \"Codice Articolo\", lungo 15 "
              "caratteri: non è stato scritto e il campo mantiene il valore precedente. Il campo si può allargare "
              "nella struttura dell'archivio (Archivi ... Lunghezza Campi). L'elemento non è stato creato.");
  }
}

// "Importa Nuovi Articoli" of items with a stock: each new item's stock is its opening load, as
// when typed in its window. By hand, on 10/6/2025: IMP1 4 at last cost 2,50: the journal's load
// (kind 2) of 4 at 2,50 and the current quantities' kind 8 of 4, loaded 4 for 10,00; IMP2 with no
// stock: no movement, no load figure.
TEST_F(ImpTxtTest, ANewItemsImportedStockIsItsOpeningLoad) {
  RecArchivio* a = ArchArticoli;
  Cartelle.CartellaPnotaMag = dati;
  SetClock(EncodeDate(2025, 6, 10) + EncodeTime(9, 0, 0, 0));
  AggiornaDataOggi();
  RecParImp p = Parametri(a, true);
  p.Delimitatore = 3;
  p.Chiave = 0;  // "Cod. Articolo"
  Leggi(a, p, 1, 1);
  Leggi(a, p, 3, 2);
  Leggi(a, p, 22, 3);
  Leggi(a, p, 28, 4);
  p.NomeFileDati = Dati({"IMP1;Vite;4;2,5", "IMP2;Dado;;3"});
  ModalDriver::Reset();
  TImportazione imp(a, p, true, 2);
  imp.ImportaAggiorna();
  auto movimenti = [](bool quantita) {
    std::vector<std::string> v;
    if (!ApriPnotaMag(2025, true, quantita)) return v;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
      v.push_back(TogliSpazi(m.CodArt) + " " + std::to_string(m.TipoMov) + " " + FormattaNumero(17, false, m.Qta) + " " +
                  FormattaNumero(17, false, m.Costo) + " " + TogliSpazi(m.Nominativo));
    ChiudiPnot(2025);
    return v;
  };
  EXPECT_EQ(movimenti(false), (std::vector<std::string>{"IMP1 2 " + FormattaNumero(17, false, 4) + " " +
                                                        FormattaNumero(17, false, 2.5) + " Inserisci in Anagrafica"}));
  EXPECT_EQ(movimenti(true), (std::vector<std::string>{"IMP1 8 " + FormattaNumero(17, false, 4) + " " +
                                                       FormattaNumero(17, false, 4) + " Inserisci in Anagrafica"}));
  auto numero = [a](const std::string& codice, int d) {
    return LeggiNumeroOZero(Campo(a, Trova(a, 1, codice), d), ParametriSys.FormatoQuantita);
  };
  EXPECT_DOUBLE_EQ(numero("IMP1", 32), 4);
  EXPECT_DOUBLE_EQ(numero("IMP1", 33), 10);
  // What else a load's posting writes: no stock before it, its average is its cost; its last supply
  // the stock.
  EXPECT_DOUBLE_EQ(numero("IMP1", 52), 2.5);
  EXPECT_DOUBLE_EQ(numero("IMP1", 27), 4);
  EXPECT_EQ(Campo(a, Trova(a, 1, "IMP2"), 52), "");
  EXPECT_EQ(Campo(a, Trova(a, 1, "IMP2"), 32), "");
  EXPECT_EQ(Campo(a, Trova(a, 1, "IMP2"), 33), "");

  // "Aggiorna" of IMP1's stock to 7: a change of 3 among the current quantities (kind 10, as the
  // quick change writes it), so "Ricalcola Quantità" gives 4 + 3 = 7.
  RecParImp q = Parametri(a, false);
  q.Delimitatore = 3;
  q.Chiave = 0;
  Leggi(a, q, 1, 1);
  Leggi(a, q, 22, 2);
  q.NomeFileDati = Dati({"IMP1;7"});
  ModalDriver::Reset();
  TImportazione agg(a, q, false, 1);
  agg.ImportaAggiorna();
  EXPECT_DOUBLE_EQ(numero("IMP1", 22), 7);
  EXPECT_EQ(movimenti(true), (std::vector<std::string>{"IMP1 8 " + FormattaNumero(17, false, 4) + " " +
                                                           FormattaNumero(17, false, 4) + " Inserisci in Anagrafica",
                                                       "IMP1 10 " + FormattaNumero(17, false, 3) + " " +
                                                           FormattaNumero(17, false, 7) + " Modifica Rapida dell’Anagrafica"}));
  OpzioniInventario o;
  o.Anno = 2025;
  o.Quantita = 1;
  o.Interattivo = false;
  ASSERT_TRUE(RicalcolaQtaDaMovimenti(o, false));
  EXPECT_DOUBLE_EQ(numero("IMP1", 22), 7);
  ResetClock();
}

// A spreadsheet cell written with Alt+Enter: a quoted value holding a line end goes on to its
// closing quote and is stored with one blank for the line end. A quote that opens inside a value
// (an inch sign) or one never closed does not run on: the next lines stay records of their own.
TEST_F(ImpTxtTest, AQuotedValueHoldingALineEndStaysOneRecord) {
  RecArchivio* a = ArchClienti;
  int note = 0;
  for (int n = 1; n <= a->Arita; ++n)
    if (a->DatiCampi[n].NomeCampo == "Note ...") note = n;
  ASSERT_GT(note, 0);
  ASSERT_GE(a->DatiCampi[note].LunghCampo, 21);
  const struct {
    const char* caso;
    std::string file;
    std::vector<std::pair<std::string, std::string>> clienti;  // name and note stored, in order
  } casi[] = {
      {"a quoted cell on two lines", "Rossi Srl;\"Nota su due\r\nrighe\";\r\nBianchi Spa;Nota semplice;\r\n",
       {{"Rossi Srl", "Nota su due righe"}, {"Bianchi Spa", "Nota semplice"}}},
      {"three lines, a doubled quote", "Verdi;\"Prima\nseconda \"\"vera\"\"\nterza\"\nNeri;Due\n",
       {{"Verdi", "Prima seconda \"vera\" terza"}, {"Neri", "Due"}}},
      {"an unbalanced inch sign", "Tubi Srl;Tubo 1/2\" zincato\r\nGialli;Uno\r\nBlu;Due\r\nViola;Tre\r\n",
       {{"Tubi Srl", "Tubo 1/2 zincato"}, {"Gialli", "Uno"}, {"Blu", "Due"}, {"Viola", "Tre"}}},
      {"never closed", "Grigi;\"Mai chiusa\r\nRosa;Quattro\r\nAzzurri;Cinque\r\n",
       {{"Grigi", "Mai chiusa"}, {"Rosa", "Quattro"}, {"Azzurri", "Cinque"}}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    RecParImp p = Parametri(a, true);
    p.Delimitatore = 3;
    p.Separatore = 1;
    p.Chiave = 1;  // "Nome"
    Leggi(a, p, 1, 1);
    p.Campi[note][3] = "2";
    p.Campi[note][4] = "99";
    p.Campi[note][5] = "S";
    p.NomeFileDati = dir + "note.csv";
    WriteFileBytes(p.NomeFileDati, c.file);
    const int prima = ContaElementi(a->PE);
    ModalDriver::Reset();
    TImportazione imp(a, p, true, 4);
    imp.ImportaAggiorna();
    ASSERT_EQ(ContaElementi(a->PE), prima + static_cast<int>(c.clienti.size()));
    ELEM* e = a->PE;
    for (int i = 0; i < prima; ++i) e = e->Psucc;
    for (const auto& [nome, nota] : c.clienti) {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(Campo(a, e, 1), nome);
      std::string v;
      LeggiCampoElementoTrim(a, e, note, v);
      EXPECT_EQ(v, nota);
      e = e->Psucc;
    }
  }
}

// The table print's export read back by "Importa Dati" field for field: with a comma or a
// semicolon and either quote, a quoted cell keeps its decimal comma and separators and doubles
// its quote character, so 0,15 stays 0,15 (not 15,00) and a description with an inch sign keeps
// the price and unit after it.
TEST_F(ImpTxtTest, AnExportReadsBackAsItWasWritten) {
  RecArchivio* a = ArchArticoli;
  const struct {
    int delimitatore;  // 1 ",", 3 ";"
    int apici;         // the export's choice: 1 apostrophe, 2 double quote
  } casi[] = {{1, 2}, {1, 1}, {3, 2}, {3, 1}};
  // Code, description, price as the grid shows it, unit, and the price as "Prezzo 1" stores it
  // (its format writes thousands with a blank).
  const std::vector<std::array<std::string, 5>> righe = {
      {"T12", "Tubo 1/2\" zincato", "0,15", "PZ", "0,15"},
      {"V420", "Vite 4x20; zincata", "1.234,50", "KG", "1 234,50"},
      {"CAF", "Caff\xE8 d'orzo, solubile", "12,00", "CF", "12,00"},
  };
  for (const auto& c : casi) {
    const std::string suffisso = "-" + std::to_string(c.delimitatore) + std::to_string(c.apici);
    SCOPED_TRACE(suffisso);
    TStringGrid g;
    g.ColCount = 4;
    g.RowCount = static_cast<int>(righe.size()) + 1;
    g.SetRowCells(0, {"Codice", "Descrizione", "Prezzo", "U.M."});
    for (size_t r = 0; r < righe.size(); ++r)
      g.SetRowCells(static_cast<int>(r) + 1, {righe[r][0] + suffisso, righe[r][1], righe[r][2], righe[r][3]});
    OpzioniEsportazione o;
    o.Delimitatore = c.delimitatore;
    o.Apici = c.apici;
    o.Colonne.assign(4, true);
    const std::string file = dir + "esportato" + suffisso + ".txt";
    ASSERT_TRUE(ScriviEsportazione(g, o, file));
    RecParImp p = Parametri(a, true);
    p.Delimitatore = c.delimitatore;
    p.Separatore = c.apici == 2 ? 1 : 2;
    p.Chiave = 0;  // "Cod. Articolo"
    Leggi(a, p, 1, 1);
    Leggi(a, p, 3, 2);
    Leggi(a, p, 6, 3);
    Leggi(a, p, 4, 4);
    p.NomeFileDati = file;
    ModalDriver::Reset();
    TImportazione imp(a, p, true, 3);
    imp.ImportaAggiorna();
    for (const auto& r : righe) {
      SCOPED_TRACE(r[0]);
      ELEM* e = Trova(a, 1, r[0] + suffisso);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(Campo(a, e, 3), r[1]);
      EXPECT_EQ(Campo(a, e, 6), r[4]);
      EXPECT_EQ(Campo(a, e, 4), r[3]);
    }
  }
}

// "Importa Dati" and "Aggiorna Dati" ask the right of the archive they write: the items' for the
// items, the clients' for the clients, as the bulk change does.
TEST_F(ImpTxtTest, TheImportWindowsAskTheRightOfTheArchiveTheyWrite) {
  int ricerche = 0;
  ApriRicerca = [&](RecArchivio*, const std::string&, bool, bool, bool, bool, bool, bool) {
    ++ricerche;
    return false;
  };
  const struct {
    const char* caso;
    int area;  // the area refused
    RecArchivio** archivio;
    bool aperta;
    const char* messaggio;
  } casi[] = {
      {"items refused, items", 3, &ArchArticoli, false, "Errore: Accesso \"Anagrafica Articoli\" non autorizzato"},
      {"items refused, clients", 3, &ArchClienti, true, nullptr},
      {"clients refused, items", 1, &ArchArticoli, true, nullptr},
      {"clients refused, clients", 1, &ArchClienti, false, "Errore: Accesso \"Anagrafica Clienti\" non autorizzato"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    UtenteConAccesso(c.area, 'X');
    for (const bool importa : {true, false}) {
      SCOPED_TRACE(importa ? "Importa Dati" : "Aggiorna Dati");
      ModalDriver::Reset();
      ricerche = 0;
      if (importa && c.aperta) ModalDriver::Script("TFormImpTxt", [](TForm& f) { f.ModalResult = mrCancel; });
      ApriImportaDati(*c.archivio, importa);
      EXPECT_EQ(ModalDriver::ShownOf("TFormImpTxt").size(), importa && c.aperta ? 1u : 0u);
      EXPECT_EQ(ricerche, !importa && c.aperta ? 1 : 0);
      const auto messaggi = ModalDriver::ShownOf("TFormDomand");
      if (c.messaggio) {
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_EQ(messaggi[0].Text, c.messaggio);
      } else {
        EXPECT_TRUE(messaggi.empty());
      }
    }
  }
}

TEST_F(ImpTxtTest, UpdateTouchesOnlySelectedElements) {
  RecArchivio* a = ArchClienti;
  ELEM* e1 = Aggiungi(a, {{1, "Uno"}, {4, "Torino"}});
  ELEM* e2 = Aggiungi(a, {{1, "Due"}, {4, "Torino"}});
  const std::string n1 = Campo(a, e1, 1), n2 = Campo(a, e2, 1);
  ImpostaValidoSel(a->PE, false);
  e1->ValidoSel = true;
  RecParImp p = Parametri(a, false);
  p.Delimitatore = 1;
  p.Chiave = 1;
  Leggi(a, p, 1, 1);
  Leggi(a, p, 4, 2);
  p.NomeFileDati = Dati({n1 + ",Nuova1", n2 + ",Nuova2", " ,Vuota"});
  TImportazione imp(a, p, false, 3);
  imp.ImportaAggiorna();
  EXPECT_EQ(Campo(a, e1, 4), "Nuova1");
  EXPECT_NE(Campo(a, e2, 4), "Nuova2");
  EXPECT_EQ(imp.Aggiornati, 1);
  std::string disco;
  ASSERT_TRUE(ApriArchivio(a, true, true));
  LeggiAnagrafica(a, e1->NUM_REC, disco);
  CHIUDI_ARC_REC(a);
  std::string campo;
  EstraiCampoRecordTrim(a, disco, TrovaCampoDef(a, 4), campo);
  EXPECT_EQ(campo, "Nuova1");
}

TEST_F(ImpTxtTest, NumericErrorAsksAndNoEndsTheRun) {
  RecArchivio* a = ArchArticoli;
  RecParImp p = Parametri(a, true);
  p.Delimitatore = 1;
  p.Chiave = 0;
  Leggi(a, p, 1, 1);
  const int prezzo = TrovaCampoDef(a, 6);
  p.Campi[prezzo][3] = "2";
  p.Campi[prezzo][4] = "10";
  p.Campi[prezzo][5] = "S";
  p.NomeFileDati = Dati({"ERR-1,12", "ERR-2,abc", "ERR-3,5"});
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  TImportazione imp(a, p, true, 3);
  imp.ImportaAggiorna();
  EXPECT_NE(Trova(a, 1, "ERR-1"), nullptr);
  EXPECT_EQ(Trova(a, 1, "ERR-2"), nullptr);
  EXPECT_EQ(Trova(a, 1, "ERR-3"), nullptr);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, "Errore nei dati numerici, continuo");
}

TEST_F(ImpTxtTest, VeryBigFileInsertsARepeatedNewKeyOnce) {
  RecArchivio* a = ArchClienti;
  RecParImp p = Parametri(a, true);
  p.Delimitatore = 1;
  p.Chiave = 1;
  Leggi(a, p, 1, 1);
  std::vector<std::string> righe;
  for (int i = 0; i < 10005; ++i) righe.push_back("Cliente " + std::to_string(i % 10002));
  p.NomeFileDati = Dati(righe);
  const int prima = ContaElementi(a->PE);
  TImportazione imp(a, p, true, static_cast<int>(righe.size()));
  imp.ImportaAggiorna();
  EXPECT_EQ(imp.Inseriti, 10002);
  // Reloaded from its files after the run.
  EXPECT_EQ(ContaElementi(a->PE), prima + 10002);
  EXPECT_EQ(Conta(a, 1, "Cliente 3"), 1);
}

}  // namespace
}  // namespace qortest

#include "masterdata/qoImpTxtForm.h"

namespace qortest {
namespace {

// The window, from its opening routine: captions by mode, a run over a chosen file with the
// settings saved automatically, and the remembered parameter name.
// A file as spreadsheets write it: UTF-8 with or without the mark, or the single-byte code page.
// UTF-8 text is stored as typed text is (one byte a character), the mark never reaches a field (a
// name repeated after it is the same name), a single-byte file is read byte for byte as before, and
// a character the code page cannot keep stops the import before anything is stored.
TEST_F(ImpTxtTest, AFilesTextIsStoredAsTypedTextWhateverItsEncoding) {
  const struct {
    const char* caso;
    std::string file;                  // the bytes on disk
    std::vector<std::string> nomi;     // the names stored, in the program's bytes
    std::vector<std::string> citta;    // their towns
    const char* errore;                // part of the message when nothing is imported
  } casi[] = {
      {"UTF-8 with the mark", "\xEF\xBB\xBF" "Caff\xC3\xA8 Rossi;Citt\xC3\xA0\r\nBar Sport;Forl\xC3\xAC\r\nCaff\xC3\xA8 Rossi;Altrove\r\n",
       {"Caff\xE8 Rossi", "Bar Sport"}, {"Citt\xE0", "Forl\xEC"}, nullptr},
      {"UTF-8 without the mark", "L\xE2\x80\x99" "Angolo;Prezzo 5 \xE2\x82\xAC\nPERCH\xC3\x88;\xC2\xBB\n",
       {"L\x92" "Angolo", "PERCH\xC8"}, {"Prezzo 5 \x80", "\xBB"}, nullptr},
      {"single-byte", "Caff\xE8 Bianchi;Citt\xE0\r\nPERCH\xC8\xBB;Forl\xEC\r\n",
       {"Caff\xE8 Bianchi", "PERCH\xC8\xBB"}, {"Citt\xE0", "Forl\xEC"}, nullptr},
      {"UTF-8 beyond the code page", "Nuovo;Roma\r\n\xC5\x81\xC3\xB3" "d\xC5\xBA;Polonia\r\n", {}, {},
       "La riga 2 del file contiene il carattere U+0141"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    RecArchivio* a = ArchClienti;
    RecParImp p = Parametri(a, true);
    p.Delimitatore = 3;
    p.Chiave = 1;  // "Nome"
    Leggi(a, p, 1, 1);
    Leggi(a, p, 4, 2);
    p.NomeFileDati = dir + "dati.csv";
    WriteFileBytes(p.NomeFileDati, c.file);
    const int prima = ContaElementi(a->PE);
    ModalDriver::Reset();
    TImportazione imp(a, p, true, 3);
    imp.ImportaAggiorna();
    ASSERT_TRUE(CaricaArchivio(a, a->NOME_ARCH7, false, true));
    EXPECT_EQ(ContaElementi(a->PE), prima + static_cast<int>(c.nomi.size()));
    for (size_t i = 0; i < c.nomi.size(); ++i) {
      EXPECT_EQ(Conta(a, 1, c.nomi[i]), 1) << c.nomi[i];
      ELEM* e = Trova(a, 1, c.nomi[i]);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(Campo(a, e, 4), c.citta[i]);
    }
    if (c.errore) {
      ASSERT_FALSE(ModalDriver::ShownOf("TFormDomand").empty());
      const std::string detto = ModalDriver::ShownOf("TFormDomand").back().Text;
      EXPECT_NE(detto.find(c.errore), std::string::npos) << detto;
      EXPECT_NE(detto.find("nessun dato importato"), std::string::npos) << detto;
    }
  }
  // The window's preview and the names of the first line read the file as the import does.
  WriteFileBytes(dir + "nomi.csv", "\xEF\xBB\xBFNome;Citt\xC3\xA0\r\nCaff\xC3\xA8;Forl\xC3\xAC\r\n");
  qortest::Script<TFormImpTxt>([&](TFormImpTxt& w) {
    ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
      static_cast<TOpenDialog&>(d).FileName = dir + "nomi.csv";
      return true;
    });
    w.Button_Scegli.Click();
    ASSERT_EQ(w.RichEdit1.Lines.Count(), 2);
    EXPECT_EQ(w.RichEdit1.Lines[0], "Nome;Citt\xE0");
    EXPECT_EQ(w.RichEdit1.Lines[1], "Caff\xE8;Forl\xEC");
    w.Close();
  });
  ApriImportaDati(ArchClienti, true);
}

TEST_F(ImpTxtTest, WindowImportsAndSavesItsParameters) {
  const std::string dati = Dati({"Verdi Srl;Genova", "Neri Spa;Pisa"});
  ModalDriver::Reset();
  qortest::Script<TFormImpTxt>([&](TFormImpTxt& w) {
    EXPECT_EQ(w.Caption, "Importa Nuovi " + LeggiNomeElemento(ArchClienti));
    EXPECT_EQ(w.Button_Importa.Caption, "Importa");
    EXPECT_EQ(w.StringGrid1.ColCount, ColonneImporta);
    EXPECT_EQ(w.StringGrid1.Cells(5, 0), "Leggi S/N");
    EXPECT_TRUE(w.CheckBox_Automatico.Checked);
    EXPECT_FALSE(w.CheckBox_Moltiplica.Visible);  // items only
    ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
      EXPECT_EQ(d.Title, "Archivio da importare");
      static_cast<TOpenDialog&>(d).FileName = dati;
      return true;
    });
    w.Button_Scegli.Click();
    EXPECT_EQ(w.NumRighe, 2);
    EXPECT_EQ(w.Label_Conta.Caption, LeggiNomeElemento(ArchClienti) + " da leggere 2");
    EXPECT_TRUE(w.TabDati.TabVisible);
    w.RadioGroup_Delimitatore.ItemIndex = 3;
    w.RadioGroup_Chiave.ItemIndex = 1;
    for (int r = 1; r < w.StringGrid1.RowCount; ++r) w.StringGrid1.Cells(5, r) = "N";
    const int nome = TrovaCampoDef(ArchClienti, 1), citta = TrovaCampoDef(ArchClienti, 4);
    w.StringGrid1.Cells(3, nome) = "1";
    w.StringGrid1.Cells(5, nome) = "S";
    w.StringGrid1.Cells(3, citta) = "2";
    w.StringGrid1.Cells(5, citta) = "S";
    w.Button_Visualizza.Click();
    EXPECT_EQ(w.StringGrid3.Cells(nome, 2), "Neri Spa");
    EXPECT_EQ(w.StringGrid3.Cells(citta, 1), "Genova");
    w.Button_Importa.Click();
  });
  ApriImportaDati(ArchClienti, true);
  // A new installation has no saved parameters yet: the window opens on an empty table, silently.
  for (const auto& m : ModalDriver::Shown()) EXPECT_EQ(m.Text.find("non trovati"), std::string::npos) << m.Text;
  EXPECT_EQ(Conta(ArchClienti, 1, "Verdi Srl"), 1);
  EXPECT_EQ(Campo(ArchClienti, Trova(ArchClienti, 1, "Neri Spa"), 4), "Pisa");
  const auto l = ReadLines(this->dati + "DatiImportaCli.fpi");
  ASSERT_GT(l.size(), 10u);
  EXPECT_EQ(l[3], dati);
  EXPECT_EQ(l[7], "3");
  EXPECT_EQ(UltArchivi.ImpTxtParamClienti, "DatiImportaCli");
}

// "Aggiorna Dati" of the items month after month through the window from its saved parameters
// (".fpi": code value 1, "Prezzo 1" value 2 of a ";" line) while the items' fields change.
class ParametriSalvatiTest : public ImpTxtTest, public LayoutProva {
 protected:
  void SetUp() override {
    ImpTxtTest::SetUp();
    ArticoliLayout();
    ASSERT_EQ(NomeParImpRicordato(ArchArticoli), "DatiImportaArt");
  }

  struct Esito {
    std::vector<int> segnate;
    std::vector<std::string> domande;
  };
  Esito Mese(const std::vector<std::string>& prezzi, bool si, const std::function<void(TFormImpTxt&)>& prepara = {}) {
    const char* codici[] = {"MON", "LIB", "ESE"};
    std::vector<std::string> righe;
    for (size_t i = 0; i < prezzi.size(); ++i) righe.push_back(std::string(codici[i]) + ";" + prezzi[i]);
    WriteFileBytes(dati + "listino.csv", JoinLines(righe));
    Esito e;
    ModalDriver::Reset();
    qortest::Script<TFormImpTxt>([&](TFormImpTxt& w) {
      if (prepara) prepara(w);
      for (int r = 1; r < w.StringGrid1.RowCount; ++r)
        if (RigaCampoSegnata(w.StringGrid1.Cells(0, r))) e.segnate.push_back(r);
      if (!w.Cambiate.empty()) Rispondi(si);
      w.Button_Importa.Click();
      if (w.ModalResult != mrOk) w.ModalResult = mrCancel;
    });
    ApriImportaDati(ArchArticoli, false);
    e.domande.clear();
    for (const std::string& d : Domande())
      if (d.find("Operazione Terminata") == std::string::npos) e.domande.push_back(d);
    EXPECT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    return e;
  }
  // The parameters as an earlier version saved them in update mode: ";" lines, key the item code,
  // rows r: "L.C.", value, length, S/N; nothing after the closing marker.
  void ParametriPrecedenti(int righe, const std::map<int, std::array<const char*, 4>>& celle) {
    std::vector<std::string> l = {"VersZOZ_30.09_2003", std::to_string(righe), "5", dati + "listino.csv", "0", "0", "0",
                                  "3", "0", "1", "0", "0", "1", "0", "0", "0", "", "1", "0", "0", "0", "", ""};
    const auto zeri = [&] {
      for (int i = 0; i < 30; ++i) l.push_back("0");
      l.push_back("##FineDatiParImp##");
    };
    zeri();
    for (int r = 1; r <= righe; ++r) {
      const auto it = celle.find(r);
      for (int k = 0; k < 4; ++k) l.push_back(it == celle.end() ? (k == 3 ? "N" : "") : it->second[static_cast<size_t>(k)]);
    }
    zeri();
    WriteFileBytes(dati + "DatiImportaArt.fpi", JoinLines(l));
  }
};

TEST_F(ParametriSalvatiTest, TheUpdateWritesThePricesAfterAFieldIsAddedOrRenamed) {
  Esito e = Mese({"10,0", "18,5", "55,0"}, true, [&](TFormImpTxt& w) {
    w.Edit_File.Text = dati + "listino.csv";
    w.RadioGroup_Delimitatore.ItemIndex = 3;
    w.RadioGroup_Chiave.ItemIndex = 0;
    w.CaricaAnteprima();
    for (int r = 1; r < w.StringGrid1.RowCount; ++r) w.StringGrid1.Cells(5, r) = "N";
    for (const auto& [riga, pos] : {std::pair{1, "1"}, std::pair{6, "2"}}) {
      w.StringGrid1.Cells(3, riga) = pos;
      w.StringGrid1.Cells(5, riga) = "S";
    }
  });
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"10,00 / 22", "18,50 / 4", "55,00 / 1000"}));
  const auto l = ReadLines(dati + "DatiImportaArt.fpi");
  const int n = ArchArticoli->Arita;
  ASSERT_EQ(l.size(), static_cast<size_t>(54 + 4 * n + 31 + n + 1));
  EXPECT_EQ(l[54 + 4 * n + 30 + 5], "IVA");
  EXPECT_EQ(l[54 + 4 * n + 30 + 6], "Prezzo 1");

  AggiungiMarca();
  const std::string domanda = Domanda("\"Prezzo 1\": dalla riga 6 alla riga 7");
  e = Mese({"11,0", "19,5", "57,5"}, false);
  EXPECT_EQ(e.segnate, std::vector<int>{7});
  EXPECT_EQ(e.domande, std::vector<std::string>{domanda});
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"10,00 / 22", "18,50 / 4", "55,00 / 1000"}));
  e = Mese({"11,0", "19,5", "57,5"}, true);
  EXPECT_EQ(e.domande, std::vector<std::string>{domanda});
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"11,00 / 22", "19,50 / 4", "57,50 / 1000"}));
  e = Mese({"12,0", "20,5", "58,5"}, true);
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_TRUE(e.segnate.empty());
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"12,00 / 22", "20,50 / 4", "58,50 / 1000"}));

  qortest::Script<TFormArchDt>([](TFormArchDt& w) {
    w.StringGrid1.Cells(kColNome, 7) = "Prezzo listino";
    w.BitBtn_Ok.Click();
  });
  ApriDatiCampi(ArchArticoli, false);
  e = Mese({"13,0", "21,5", "59,5"}, true);
  EXPECT_EQ(e.segnate, std::vector<int>{7});
  EXPECT_EQ(e.domande,
            std::vector<std::string>{Domanda("\"Prezzo 1\" (riga 7): nessun campo con questo nome, resta sul campo 7 "
                                             "\"Prezzo listino\"")});
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"13,00 / 22", "21,50 / 4", "59,50 / 1000"}));
}

TEST_F(ParametriSalvatiTest, AnEarlierVersionsParametersStillRead) {
  const int n = ArchArticoli->Arita;
  const std::map<int, std::array<const char*, 4>> celle = {{1, {"15", "1", "15", "S"}}, {6, {"10", "2", "10", "S"}}};
  ParametriPrecedenti(n, celle);
  Esito e = Mese({"11,0", "19,5", "57,5"}, true);
  EXPECT_TRUE(e.domande.empty()) << e.domande[0];
  EXPECT_TRUE(e.segnate.empty());
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"11,00 / 22", "19,50 / 4", "57,50 / 1000"}));

  AggiungiMarca();
  ParametriPrecedenti(n, celle);
  e = Mese({"12,0", "20,5", "58,5"}, false);
  EXPECT_EQ(e.segnate, (std::vector<int>{1, 6}));
  EXPECT_EQ(e.domande, std::vector<std::string>{Domanda(
                           "Riga 1 (salvata senza il nome del campo), resta sul campo 1 \"Codice Articolo\"\r\n"
                           "Riga 6 (salvata senza il nome del campo), resta sul campo 6 \"IVA\"")});
  EXPECT_EQ(PrezziEIva(), (std::vector<std::string>{"11,00 / 22", "19,50 / 4", "57,50 / 1000"}));
}

}  // namespace
}  // namespace qortest
