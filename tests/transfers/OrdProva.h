#pragma once
// Items with the order quantities and customer or supplier orders on disk, for the tests of the
// order fulfilment, the item summary and the committed quantities.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArtDoc.h"
#include "common/qolibTxt.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoMergDcForm.h"
#include "transfers/qoQtaOrd.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/TrasfProva.h"

namespace qortest {

// An item by its predefined fields: 1 code, 3 description, 4 unit, 5 VAT, 12 minimum stock,
// 16-19 categories, 22 stock, 23 supplier, 28 cost, 47 committed, 49 incoming, 68 available.
using ArticoloProva = std::map<int, std::string>;

// Coded lines of a document: code and quantity.
using RigheCodice = std::vector<std::pair<std::string, double>>;

class OrdTest : public TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
    ParametriSys.GestImpegnatoOk = true;
  }
  // The items archive on disk and loaded, with clients and suppliers 1 to 9.
  void Articoli(const std::vector<ArticoloProva>& articoli) {
    // Named as the predefined fields of items, so the loader links them.
    RecArchivio nomi;
    nomi.TipoArc7 = AArticoli78;
    CaricaNomiCampiDef(&nomi);
    std::vector<CampoProva> campi;
    for (auto [def, lungh, numero] : {std::tuple{1, 10, false}, {3, 30, false}, {4, 4, false}, {5, 4, true},
                                      {12, 8, true}, {16, 4, true}, {17, 4, true}, {18, 4, true}, {19, 4, true},
                                      {22, 10, true}, {23, 20, false}, {28, 10, true}, {47, 10, true},
                                      {49, 10, true}, {68, 10, true}})
      campi.push_back({nomi.NomeCampiDef[static_cast<size_t>(def)], lungh, def, numero, numero ? 14 : 14});
    Archivi();
    ArchivioProva a("ARTICOLI", AArticoli78, campi);
    a.CodiceRecordMinimo();
    for (const ArticoloProva& art : articoli) {
      std::vector<std::string> v;
      for (const CampoProva& c : campi) v.push_back(art.count(c.def) ? art.at(c.def) : "");
      a.ElementoCampi(v);
    }
    ASSERT_TRUE(a.Scrivi());
    CaricaArchiviTipoInterno(AArtCliFor7, true);  // loaded again from the files just written
    ASSERT_TRUE(CaricaArchiviTipo(AArtCliFor7));
    ASSERT_GT(TrovaCampoDef(ArchArticoli, 47), 0);
  }
  // An item's predefined field as the archive in memory holds it, and as its record on disk does.
  static double Valore(const std::string& codice, int def) { return LeggiValoreArticolo(CercaArticolo(codice, 1), def); }
  static double ValoreSuDisco(const std::string& codice, int def) {
    ELEM* e = CercaArticolo(codice, 1);
    if (!e || !ApriArchivio(ArchArticoli, false, false)) return -1;
    std::string t;
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, def));
    return v;
  }
  // Document `numero` of kind tipo for recipient `cliente`, its lines (code, quantity, price).
  static void Ordine(TipoDocumento tipo, int32_t numero, int32_t cliente, const std::vector<RigaDocProva>& righe,
                     uint8_t evaso = 0, uint8_t trasferito = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    DocumentoProva p(numero);
    p.Destinatario(cliente, "Cliente " + std::to_string(cliente)).NumeroStampato().Data(10, 3, 2024);
    for (RigaDocProva r : righe) {
      if (r.descrizione.empty()) r.descrizione = "Articolo " + r.codice;
      p.Riga(r);
    }
    p.Testata([evaso, trasferito](RecTestataDoc& t) {
      t.Incassato = evaso;
      t.Aggiornamenti = trasferito;
    });
    ASSERT_TRUE(p.Salva());
    DocAttivo.AnnoLavoro = 2024;
  }
  // The coded lines of document n of kind tipo: code and quantity, and their prices.
  static RigheCodice RigheDoc(TipoDocumento tipo, int32_t n) {
    RigheCodice v;
    for (const RecRigaLista& r : Leggi(tipo, n).righe)
      if (!TogliSpazi(r.Codice).empty()) v.push_back({TogliSpazi(r.Codice), r.Quantita});
    return v;
  }
  static std::vector<double> PrezziDoc(TipoDocumento tipo, int32_t n) {
    std::vector<double> v;
    for (const RecRigaLista& r : Leggi(tipo, n).righe)
      if (!TogliSpazi(r.Codice).empty()) v.push_back(r.Prezzo);
    return v;
  }
  // "Evasione Parziale" of order `ordine` (kind 3 or 7) by its delivery note `consegna`, the
  // delivered items taken out of the order ("Elimina") or subtracted as negative lines ("Sottrai").
  static void EvadiConDdT(TipoDocumento tipo, int32_t ordine, int32_t consegna, bool sottrai = false) {
    qortest::Script<TFormMergDoc>([=](TFormMergDoc& f) {
      f.RadioGroup_Modo.ItemIndex = sottrai ? 1 : 0;
      f.RadioGroup_Doc.ItemIndex = 0;
      f.Edit_NumOrd.Text = std::to_string(ordine);
      f.Edit_NumCons.Text = std::to_string(consegna);
      f.BitBtn_Elimina.Click();
    });
    ApriEvasioneParziale(tipo);
  }
  // A whole run of transfer kind `tipo` over sources 1 to 99 of 2024, the new documents of 25 March
  // numbered from `primo`.
  static void TrasferisciTutti(int tipo, int32_t primo, bool parziale = false) {
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.AnnoOrigine = 2024;
    ImpostazioniTrasf.GiornoNuovo = 25, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = 2024;
    ImpostazioniTrasf.Tipo = tipo;
    ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 99;
    ImpostazioniTrasf.PrimoNumero = primo;
    ImpostazioniTrasf.Parziale = parziale;
    ASSERT_TRUE(EseguiTrasferimento(false));
  }
  // "Ricalcola Quantità Impegnata" (or "in arrivo") of order kind tipo over the whole year, the
  // items `codici` chosen.
  static void Ricalcola(TipoDocumento tipo, std::vector<std::string> codici) {
    Scegli(std::move(codici));
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    RicalcolaQuantitaOrdinata(tipo, false);
  }
  // The search chooses these items (none: cancelled).
  static void Scegli(std::vector<std::string> codici) {
    ApriRicerca = [codici](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      if (codici.empty()) return false;
      a->PElemtr = nullptr;
      for (ELEM* e = a->PE; e; e = e->Psucc) {
        std::string c;
        LeggiCampoElementoTrim(a, e, TrovaCampoDef(a, 1), c);
        e->ValidoSel = false;
        for (const std::string& k : codici)
          if (k == c) e->ValidoSel = true;
        if (e->ValidoSel && !a->PElemtr) a->PElemtr = e;
      }
      return true;
    };
  }
};

}  // namespace qortest
