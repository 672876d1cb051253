#pragma once
// The warehouse's roads over documents and windows: an items archive with the stock fields, the
// starting stock written as a posting writes it, documents saved and posted as their windows do,
// "Ricalcola Quantità", "Trasferisci nelle Fatture", and what the carry wrote into a year.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoContAcq.h"
#include "platform/os/Clock.h"
#include "printing/qofattst.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Inventario.h"
#include "transfers/OrdProva.h"
#include "transfers/qoTrasfD.h"
#include "transfers/qoTrasfDForm.h"
#include "warehouse/qoPnMInv.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMInvWin.h"

namespace qortest {

class StradaMagTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    ParametriSys.GestImpegnatoOk = false;
    ParametriSys.RicercaArticoliMagOk = false;
    ParametriSys.FormatoQuantita = 14;
    AzzeraStatoFattSt();
    for (TipoDocumento t : {1, 2, 5, 6}) {
      DocAttivo.TipoDocAttivo = t;
      Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    }
    Oggi(1, 12, 2024);
  }
  void TearDown() override {
    ResetClock();
    OrdTest::TearDown();
  }
  static void Oggi(int g, int m, int a) {
    SetClock(EncodeDate(a, m, g) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  // Items by predefined fields: 1 code, 3 description, 4 unit, 5 VAT, 16-19 categories, 22
  // "Quantità Attuale", 23 "Fornitori", 24 "Data Ultima Fornitura", 28 last cost, 40 inventory
  // quantity, 41 its average cost; in this physical order, so 23 and 24 follow 22. With figure,
  // also 32 to 35: loaded and sold quantities and values (the values with two decimals); then the
  // further numeric fields altri, by predefined number and format code.
  void ArticoliMagazzino(const std::vector<qortest::ArticoloProva>& articoli, bool figure = false,
                         const std::vector<std::pair<int, int>>& altri = {}) {
    RecArchivio nomi;
    nomi.TipoArc7 = AArticoli78;
    CaricaNomiCampiDef(&nomi);
    std::vector<qortest::CampoProva> campi;
    for (auto [def, lungh, numero, formato] :
         {std::tuple{1, 10, false, 0}, {3, 30, false, 0}, {4, 4, false, 0}, {5, 4, true, 14}, {16, 4, true, 14},
          {17, 4, true, 14}, {18, 4, true, 14}, {19, 4, true, 14}, {22, 10, true, 14}, {23, 20, false, 0},
          {24, 10, false, 0}, {28, 10, true, 14}, {40, 10, true, 14}, {41, 10, true, 14}})
      campi.push_back({nomi.NomeCampiDef[static_cast<size_t>(def)], lungh, def, numero, formato});
    if (figure)
      for (auto [def, formato] : {std::pair{32, 14}, {33, 12}, {34, 14}, {35, 12}})
        campi.push_back({nomi.NomeCampiDef[static_cast<size_t>(def)], 12, def, true, formato});
    for (auto [def, formato] : altri) campi.push_back({nomi.NomeCampiDef[static_cast<size_t>(def)], 12, def, true, formato});
    Archivi();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78, campi);
    a.CodiceRecordMinimo();
    for (const qortest::ArticoloProva& art : articoli) {
      std::vector<std::string> v;
      for (const qortest::CampoProva& c : campi) v.push_back(art.count(c.def) ? art.at(c.def) : "");
      a.ElementoCampi(v);
    }
    ASSERT_TRUE(a.Scrivi());
    CaricaArchiviTipoInterno(AArtCliFor7, true);
    ASSERT_TRUE(CaricaArchiviTipo(AArtCliFor7));
    // The 24 "Data Ultima Fornitura" field is a date.
    ArchArticoli->DatiCampi[static_cast<size_t>(TrovaCampoDef(ArchArticoli, 24))].NUMOK = 2;
  }
  static std::string Testo(const std::string& codice, int def) {
    std::string v;
    LeggiCampoDefElemento(ArchArticoli, CercaArticolo(codice, 1), def, v);
    return TogliSpazi(v);
  }
  // A movement written into both files of its year, as a posting writes them (the starting stock).
  static void Movimento(int tipo, int g, int m, int y, const std::string& cod, double qta, double costo) {
    for (bool quantita : {false, true}) {
      RecMovMag r;
      r.TipoMov = static_cast<uint16_t>(tipo);
      r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(y);
      r.CodArt = cod;
      r.DescrArt = "Articolo " + cod;
      r.Qta = qta;
      r.Costo = costo;
      r.NumDoc = "INIZIO";
      ASSERT_TRUE(ScriviMovimentoMag(r, quantita));
    }
  }
  // Document `numero` of kind tipo, year a, sub-type sottoTipo, one line of `codice`.
  static void Documento(TipoDocumento tipo, int32_t numero, int g, int m, int a, int32_t destinatario,
                        const std::string& codice, double quantita, int sottoTipo = 0, int magazzino = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    qortest::DocumentoProva p(numero);
    const std::string nome = (tipo >= 5 ? "Fornitore " : "Cliente ") + std::to_string(destinatario);
    p.Destinatario(destinatario, nome).NumeroStampato().Data(g, m, a);
    p.Testata([sottoTipo](RecTestataDoc& t) { t.SottoTipo = static_cast<uint8_t>(sottoTipo); });
    p.Riga({codice, quantita, 10, "Articolo " + codice, 22});
    ASSERT_TRUE(p.Salva());
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) r->Riga.CategoriaC = magazzino;
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  }
  // The print window's posting pass on a sales document: stock only, nothing printed.
  static void Registra(TipoDocumento tipo, int32_t numero, int a) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s.Magazzino = true;
    s.EstrattoConto = s.PrimaNota = s.Scadenzario = false;
    s.Singolo = true;
    s.Numero = numero;
    StatoFattSt.VerboAggiorno = StatoFattSt.SoloAggiornamento = true;
    ASSERT_TRUE(StampaRegistraDocumenti("Documento.Pdp", true, false, false));
  }
  // A purchase document's stock posting as the detail window's "Magazzino" makes it (the same
  // arguments), with the posting bit then saved in its header.
  static void RegistraAcquisto(TipoDocumento tipo, int32_t numero, int a) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    DocAttivo.NumDocAttivo = numero;
    ASSERT_TRUE(LeggiDocumento());
    const int s = TestataDoc.SottoTipo;
    const bool carico = tipo == 6 || s == 1 || s == 3 || s == 11;
    const bool fattura = tipo == 5 && s > 1;
    const bool movimento = s > 1 && tipo != 6 && s != 10;
    ArgRegistraMag arg = ArgomentiMagazzinoDoc(movimento ? 1 : 0, carico, fattura, false, s == 10);
    arg.PrimaRegistrazione = true;
    ASSERT_TRUE(RegistraMagazzinoRighe(arg).Registrato());
    TestataDoc.Aggiornamenti = ChiaveDoc.Aggiornamenti = static_cast<uint8_t>(ValoreBit(true, BIT_MAGAZZINO));
    ASSERT_TRUE(SalvaTestataDocumento());
  }
  // Items A (20 in stock since 1/1/2024) and B (10 bought on 2/2/2024); December: the client's note
  // of 3 A to client 2 on 20/12 (A: store 17) and the supplier's note of 5 B from supplier 1 on
  // 27/12 (B: store 15), both posted to stock.
  void NoteDiDicembre() {
    ArticoliMagazzino({{{1, "A"}, {3, "Articolo A"}, {4, "PZ"}, {5, "22"}, {22, "20"}, {28, "6"}},
                       {{1, "B"}, {3, "Articolo B"}, {4, "PZ"}, {5, "22"}, {22, "10"}, {28, "6"}}});
    Movimento(MovCaricoManuale, 1, 1, 2024, "A", 20, 6);
    Movimento(MovCaricoImmediato, 2, 2, 2024, "B", 10, 6);
    Documento(2, 1, 20, 12, 2024, 2, "A", 3);
    Registra(2, 1, 2024);
    Documento(6, 1, 27, 12, 2024, 1, "B", 5);
    RegistraAcquisto(6, 1, 2024);
  }
  // "Trasferisci nelle Fatture" (transfer kind tipo) from the notes of 2024, dated g/m/a.
  static void Trasferisci(int tipo, int g, int m, int a) {
    qortest::Script<TFormTrasfD>([&](TFormTrasfD& f) {
      f.SpinEdit4.Value = 2024;
      f.CheckBox1.Checked = true;
      f.SpinEdit1.Value = 1;
      f.SpinEdit2.Value = 99;
      f.DateTimePicker3.Date = CodificaData(g, m, a);
      f.DateTimePicker3Change(nullptr);
      qortest::Rispondi(true);
      f.BitBtn1.Click();
    });
    ApriTrasferimento(tipo);
  }
  // "Ricalcola Quantità" of a year into "Quantità Attuale" through its window.
  static void RicalcolaQuantita(int anno) {
    qortest::Script<TFormPnMqIv>([anno](TFormPnMqIv& f) {
      f.SpinEdit1.Value = anno;
      qortest::Rispondi(true);
      f.BitBtn1.Click();
    });
    CalcolaQtaAttuale(0, 0);
  }
  // What the carry brought into a 2025 file (current quantities or the journal) for an item.
  static double Riportato(const std::string& codice, bool quantita) {
    double q = 0;
    if (!ApriPnotaMag(2025, true, quantita)) return -1.0;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
      if (TogliSpazi(m.CodArt) == codice && TogliSpazi(m.NumDoc) == "DA_INV") q += m.Qta;
    ChiudiPnot(2025);
    return q;
  }
  static std::vector<std::string> MessaggiCon(const std::string& parte) {
    std::vector<std::string> v;
    for (const std::string& d : qortest::Domande())
      if (d.find(parte) != std::string::npos) v.push_back(d);
    return v;
  }
};

}  // namespace qortest
