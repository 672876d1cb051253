#include "shell/qoResidenti.h"

#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoAntSt.h"
#include "common/qoTabell.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoScaric.h"
#include "documents/qoFtDesc.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qoLegTot.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoSchede.h"
#include "masterdata/qoTab_D_M.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriCtrl.h"
#include "masterdata/qoinseriOp.h"
#include "printing/qoModPdP.h"
#include "warehouse/qoCanPnMWin.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3Info.h"
#include "masterdata/qoinseriForm.h"
#include "common/qolibTxt.h"
#include "warehouse/qoDisLavWin.h"
#include "warehouse/qoQtaSsc.h"
#include "warehouse/qoRp_Qta.h"

void CreaFinestreResidenti() {
  CreaFinestraElemento();
  CreaFinestraRicerca();
  CreaFinestraTestata();
  CreaFinestraTestata2();
  CreaFinestraModPdP();
  CreaFinestraDettaglio();
  FinestraAnteprimaSt();
  CreaFinestraMisureColori();
  CreaFinestraDescrizioneLunga();
  CreaFinestraCanPnM();
  // The code-table window and its file and colour dialogs live for the whole run.
  CreaFinestraTabella();
  RegistraControlliCampo();
  // "Nuovo" in the search window inserts through the element window.
  InserisciElementoRicerca = InserisciElemento;
  // The header window's commands into the recipient and postings routines and the element window.
  ServiziTestata.CambiaDestinatario = CambiaDestinatario;
  ServiziTestata.ModificaStatoDocumento = ModificaStatoDocumento;
  ServiziTestata.ApriAnagraficaDestinatario = [](int32_t codice) {
    RecArchivio* a = DocumentoAcquisto() ? ArchFornitori : ArchClienti;
    // A recipient no longer in the archive opens nothing.
    ApriElemento(a, a ? TrovaElementoCodice(a->PE, codice) : nullptr, 1, false);
  };
  RegistraSchedeAnagrafiche();
  // The header's destinations and town through the master-data windows.
  ServiziTestata.ScegliDestinazioneMerce = [](const std::string& tabella, const std::string& titolo,
                                              const std::string& attuale, std::string& scelta) {
    return ScegliDestinazioneMerce(titolo, tabella, attuale, scelta);
  };
  ServiziTestata.ScegliComune = [](const std::string& testo, std::string& citta, std::string& cap,
                                   std::string& provincia, std::string& regione) {
    if (!ScegliComune(testo, kModoCap)) return false;
    citta = SceltaComune.Citta;
    cap = SceltaComune.Codice;
    provincia = SceltaComune.Provincia;
    regione = SceltaComune.Regione;
    return true;
  };
  // The detail window's "Assegna Totale Documento" asks through the total dialog.
  ServiziEntrata.ChiediTotaleDocumento = ChiediTotaleDocumento;
  // The detail window's production commands hand their lines to the production window.
  ServiziEntrata.ApriProduzione = [](bool manuale) { return ApriProduzione(ArchArticoli, true, !manuale); };
  // The detail window's item panel shows the quantity summary.
  ServiziInfoDettaglio.FormattaQtaDisponibile = [](const ELEM* e) {
    LeggiRiepilogoQuantita(e);
    return FormattaQtaDisponibile();
  };
  ServiziInfoDettaglio.MostraQtaDisponibile = [](const ELEM* e) {
    LeggiRiepilogoQuantita(e);
    MostraQtaDisponibile();
  };
  ServiziPrezziRiga.QuantitaSottoscorta = QuantitaSottoscorta;
  // The element window's summary shows the values on screen, saved or not.
  ControlliInser.MostraQtaDisponibileScheda = [](TFormInser& f) {
    RecArchivio* a = ArchArticoli;
    const auto campo = [&](int d) { return a ? TogliSpazi(f.LeggiCampoGriglia(TrovaCampoDef(a, d))) : std::string(); };
    RiepilogoQuantita = RecRiepilogoQuantita{campo(22), campo(49), campo(47), campo(68), campo(3)};
    MostraQtaDisponibile();
  };
}

void LiberaFinestreResidenti() {
  InserisciElementoRicerca = nullptr;
  ServiziTestata = RecServiziTestata{};
  ServiziEntrata.ChiediTotaleDocumento = nullptr;
  ServiziEntrata.ApriProduzione = nullptr;
  ServiziInfoDettaglio.FormattaQtaDisponibile = nullptr;
  ServiziInfoDettaglio.MostraQtaDisponibile = nullptr;
  ServiziPrezziRiga.QuantitaSottoscorta = nullptr;
  ControlliInser.MostraQtaDisponibileScheda = nullptr;
  LiberaFinestraTabella();
  LiberaFinestraCanPnM();
  LiberaFinestraDescrizioneLunga();
  LiberaFinestraMisureColori();
  LiberaFinestraAnteprimaSt();
  LiberaFinestraDettaglio();
  LiberaFinestraModPdP();
  LiberaFinestraTestata2();
  LiberaFinestraTestata();
  LiberaFinestraRicerca();
  LiberaFinestraElemento();
}
