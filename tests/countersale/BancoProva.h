#pragma once
// The counter sale's tests start from the shipped archives with items and clients loaded, the
// documents and cash-journal folders in the data folder and the clock on 14 May 2025.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "support/Finestre.h"
#include "common/qoGlobal.h"
#include "platform/os/Clock.h"
#include "platform/os/SerialPort.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qortest {

// A register that takes everything.
struct PortaMuta : SerialPort {
  bool Open(const std::string&) override { return true; }
  long Write(const std::string& d) override { return static_cast<long>(d.size()); }
  void Close() override {}
  static std::unique_ptr<SerialPort> Crea() { return std::make_unique<PortaMuta>(); }
};

// A register that takes everything and keeps what it got (the serial kinds' command text).
struct PortaCattura : SerialPort {
  static inline std::string Ricevuti;
  bool Open(const std::string&) override { return true; }
  long Write(const std::string& d) override {
    Ricevuti += d;
    return static_cast<long>(d.size());
  }
  void Close() override {}
  static std::unique_ptr<SerialPort> Crea() { return std::make_unique<PortaCattura>(); }
};

// The amount a register charges for its command text, summed as the register does: kinds 0 and 1
// the serial text (quantity "*" cents "H", "=" cents "H4M" a discount), kind 2 "RegCas.txt"
// ("PREZZO=" by "QTY=", "SCONTO VAL="), kind 3 the Olivetti file ("1325" amounts, "1327" a discount).
inline double Addebitato(int tipo, const std::string& testo) {
  double totale = 0;
  size_t i = 0;
  while (i < testo.size()) {
    size_t fine = testo.find("\r\n", i);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = testo.substr(i, fine - i);
    i = fine + 2;
    if (tipo == 2) {
      auto campo = [&](const std::string& nome) {
        const size_t p = riga.find(nome);
        return p == std::string::npos ? 0.0 : std::stod(riga.substr(p + nome.size()));
      };
      if (riga.rfind("VEND ", 0) == 0) totale += std::round(campo("PREZZO=") * campo("QTY=") * 100) / 100;
      if (riga.rfind("SCONTO VAL=", 0) == 0) totale -= campo("SCONTO VAL=");
    } else if (tipo == 3) {
      if (riga.rfind("1325 ; ", 0) == 0) totale += std::stod(riga.substr(7)) / 100;
      if (riga.rfind("1327 ; ", 0) == 0) totale -= std::stod(riga.substr(7)) / 100;
    } else if (riga.size() > 4 && riga.substr(riga.size() - 1) == "R") {
      std::string resto = riga.substr(riga.rfind('"') == std::string::npos ? 0 : riga.rfind('"') + 1);
      double q = 1;
      if (const size_t x = resto.find('*'); x != std::string::npos) {
        q = std::stod(resto.substr(0, x));
        resto = resto.substr(x + 1);
      }
      totale += std::round(q * std::stod(resto.substr(0, resto.find('H')))) / 100;
    } else if (riga.rfind("=", 0) == 0) {
      totale -= std::stod(riga.substr(1)) / 100;
    }
  }
  return std::round(totale * 100) / 100;
}

class BancoTest : public ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = dati;
    ASSERT_TRUE(CaricaArchiviTipo(AArtCli7));
    SetClock(EncodeDate(2025, 5, 14));
  }
  void TearDown() override {
    ResetClock();
    ArchiviDistribuitiTest::TearDown();
  }
  // Whether a message or question shown so far holds the text.
  static bool Mostrato(const std::string& parte) {
    for (const std::string& d : Messaggi())
      if (d.find(parte) != std::string::npos) return true;
    return false;
  }
  // A text file's or editor's text as its lines (line ends "\r\n" or "\n").
  static std::vector<std::string> RigheTesto(const std::string& testo) {
    std::vector<std::string> righe;
    std::string riga;
    for (char c : testo) {
      if (c == '\r') continue;
      if (c == '\n') {
        righe.push_back(riga);
        riga.clear();
      } else {
        riga += c;
      }
    }
    if (!riga.empty()) righe.push_back(riga);
    return righe;
  }
  // The sale window opened with fn run inside it; a window fn left open is emptied and cancelled.
  static void ApriBanco(const std::function<void(TFormVenDet&)>& fn) {
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      if (f.ModalResult != mrNone) return;
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(cvCodice, r) = f.JvSg.Cells(cvDescrizione, r) = "";
      f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(true);
  }
  // The cash rows of May 2025 of an account, as "+10,00" / "-10,00" texts in their order.
  // conGiorno: each row's day in front ("14 +10,00").
  static std::vector<std::string> RighePnotaMaggio(const std::string& conto, bool conGiorno = false) {
    UltPnot.PnotNumeroConto = conto;
    ImpostaTipoContoAttivo('C');
    std::vector<std::string> v;
    if (CaricaScheda(PercorsoScheda(5, 2025), true) < 1) return v;
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
      const bool entrata = ControllaCodiceEntrata(m.Codice);
      const double importo = entrata ? m.Importo : -m.Importo;
      v.push_back((conGiorno ? std::to_string(m.Giorno) + " " : std::string()) + (importo < 0 ? "-" : "+") +
                  TogliSpazi(FormattaNumero(ParametriSys.FormatoImporti, false, importo < 0 ? -importo : importo)));
    }
    LiberaScheda();
    return v;
  }
  // The texts of the message and question boxes shown so far.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
};

}  // namespace qortest
