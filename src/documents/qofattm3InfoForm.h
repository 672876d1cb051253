#pragma once
// The item information beside the lines of the detail window: stock, price, packages and credit
// on the page "Totali" below the totals; prices, costs, VAT views, categories and photo on the page
// "Info". A member of TFormMfat3 (qofattm3Form.h), built after
// its pages; tests reach the labels through it.
#include <array>
#include <memory>

#include "masterdata/qoVsFt.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// A caption with its value.
struct TRigaInfoDettaglio {
  explicit TRigaInfoDettaglio(TWinControl* pagina) : Titolo(pagina), Valore(pagina) {}
  TLabel Titolo;
  TLabel Valore;
  void Mostra(bool visibile) { Titolo.Visible = Valore.Visible = visibile; }
};

// Rows of the page "Totali".
enum RigaTotaliInfo : int {
  itQuantita = 0,   // "Quantità in Mag."
  itScorta,         // "Scorta minima"
  itRestano,        // "Restano" (sales) / "Totale" (purchases)
  itPrezzo,         // the price of the document's list
  itPrezzoScontato, // "Prezzo scontato"
  itIva,            // "IVA": "compresa" / "esclusa"
  itPrezzoIva,      // "Prezzo IVA esclusa" / "Prezzo IVA compresa"
  itImportoIva,     // "Importo IVA esclusa" / "Importo IVA compresa"
  NUM_RIGHE_TOTALI_INFO
};

// Rows of the page "Info".
enum RigaPaginaInfo : int {
  ipQuantita = 0, ipPrezzo1, ipPrezzo2, ipPrezzo3, ipPrezzo4, ipPrezzo5, ipScontoConsigliato, ipScontoEffettivo,
  ipListino, ipPrezzoMedio, ipCostoUltimo, ipCostoPenultimo, ipCostoTerzultimo, ipCostoMedio, ipRicaricoArticolo,
  ipRicaricoEffettivo, ipCostoIva, ipFornitori, ipPersonale, ipInfo, NUM_RIGHE_PAGINA_INFO
};

class TInfoDettaglio {
 public:
  TInfoDettaglio(TPageControl* pagine, TTabSheet* totali);
  TPageControl* const Pagine;
  TTabSheet* const Totali;

  // The page "Info".
  TTabSheet TabSheetInfo{Pagine};
  // What the panel shows and how the rows are coloured.
  TCheckBox CheckBoxNascondi{Totali};     // "Nascondi dati"
  TCheckBox CheckBoxFoto{Totali};         // "Foto"
  TCheckBox CheckBoxColori{Totali};       // "Colori"
  TCheckBox CheckBoxSottoscorta{Totali};  // "Sottoscorta"
  std::array<std::unique_ptr<TRigaInfoDettaglio>, NUM_RIGHE_TOTALI_INFO> RigheTotali;
  std::array<std::unique_ptr<TRigaInfoDettaglio>, NUM_RIGHE_PAGINA_INFO> RigheInfo;
  TLabel LabelCostiIva{&TabSheetInfo};    // "Costi IVA compresa" / "Costi IVA esclusa"
  TLabel LabelFido{Totali};        // credit and balance of the recipient
  TLabel LabelColli{Totali};       // "Colli " + package total
  TLabel LabelMagazzini{Totali};   // "(" quantities of the warehouses ")"
  TLabel LabelMagazzinoAttivo{Totali};  // "Mag.": the active warehouse, several warehouses only
  // " Per l'analisi dei dati ": the four categories of the current row.
  TGroupBox GroupBoxAnalisi{&TabSheetInfo};
  std::array<std::unique_ptr<TLabel>, 4> TitoliCategorie;
  std::array<std::unique_ptr<TComboBox>, 4> ListeCategorie;
  // Where the photo of the item is shown (in place of the analysis group in a narrow window).
  TPanel PanelFoto{&TabSheetInfo};
  TFrameVsFt FrameFoto{&PanelFoto};  // its own box stays ticked: "Foto" decides
  // "Visualizza Articolo": the current row's item, offered when the document entry asks for it.
  TButton BtnVisualizzaArticolo{Totali};
  // "Listino applicato" ("Fascia sconto appl." in band mode): the price-list choice, in the place
  // of the title of the row "Listino".
  TButton BtnListino{&TabSheetInfo};
  // Menu items added by CollegaComandiInfo: "Visualizza Anagrafica" (F7), the popup's
  // "Vis./Mod. Anagrafica", "Visualizza Quantità Disponibile" and the four item categories
  // ("Tipo Artc", "Cod Artc 1" to "Cod Artc 3", captioned by their titles).
  TMenuItem* VisualizzaAnagrafica1 = nullptr;
  TMenuItem* PopVisModAnagrafica1 = nullptr;
  TMenuItem* QtaDisponibile1 = nullptr;
  std::array<TMenuItem*, 4> MenuCategorie{};

  TRigaInfoDettaglio& T(int i) { return *RigheTotali[static_cast<size_t>(i)]; }
  TRigaInfoDettaglio& I(int i) { return *RigheInfo[static_cast<size_t>(i)]; }
};
