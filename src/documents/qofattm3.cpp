// Document entry: the step loop over the number, header and detail windows, and the save; and the
// resident detail window with its grid of lines.
#include "documents/qoFattm1.h"
#include "common/qoServizi.h"
#include "documents/qofattm3.h"
#include "documents/qoCancDc.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoServLett.h"
#include "archive/qoTabArc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglPnot.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoLarCol.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoRegistraz.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoCelleRiga.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qobolfat.h"
#include "documents/qoContAcq.h"
#include "documents/qoExpDoc.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3Altri.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3Info.h"
#include "documents/qofattm3Pnm.h"
#include "documents/qofattm3Magazz.h"
#include "documents/qofattm3Scad.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qonumfat.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoCatMulti.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

RecEntrataDoc EntrataDoc;
RecServiziEntrata ServiziEntrata = ServiziEntrataPredefiniti();
// Emptied with every hook, the program's own routines come back at once.
void AzzeraServiziEntrata() { ServiziEntrata = ServiziEntrataPredefiniti(); }
QOR_AZZERAMENTO(kAzzeraServizi, AzzeraServiziEntrata);

RecServiziEntrata ServiziEntrataPredefiniti() {
  RecServiziEntrata s;
  s.ChiediNumeroDocumento = [](bool modifica, bool preimposta, bool piu, const std::string& guida, int32_t destinatario) {
    return ChiediNumeroDocumento(modifica, preimposta, piu, guida, destinatario) ? 1 : 0;
  };
  s.ScegliDestinatarioDocumento = ScegliDestinatarioDocumento;
  s.InizializzaTestataNuova = InizializzaTestataNuova;
  s.ScegliBollettario = ScegliBollettario;
  s.ApriTestataDocumento = ApriTestataDocumento;
  s.ApriTestata2 = ApriTestata2;
  s.MostraTestataDocumento = MostraTestataDocumento;
  s.LeggiTestataDaFinestra = LeggiTestataDaFinestra;
  s.LeggiTestata2 = LeggiTestata2;
  s.Testata2InUso = Testata2InUso;
  s.CaricaTestata2 = CaricaTestata2;
  s.AggiornaModificabilita = AggiornaModificabilita;
  s.AggiornaRiferimentoDocumento = AggiornaRiferimentoDocumento;
  s.AvvisaDomandeVuote = AvvisaDomandeVuote;
  s.CaricaParametriTipo = [](TipoDocumento) { CaricaParametriTipo(); };
  s.ApriEsportaDocumento = [](const std::string& guida) { return ApriEsportaDocumento(guida) == 1; };
  s.AggiornaImpegnatoTestata = AggiornaImpegnatoTestata;
  s.ImpostazioniContabilizzazione = SalvaImpostazioniContabili;
  s.MostraNotaDestinatario = MostraNotaDestinatarioDoc;
  s.StampaDocumentoNumero = [](TipoDocumento tipo, int32_t numero, int modo) {
    StampaDocumentoNumero(static_cast<int>(tipo), numero, modo);
  };
  return s;
}

namespace qofattm3 {

std::unique_ptr<TFormMfat3> finestra;

constexpr const char* kPrefissoSostituire = "N.B. >>> sostituire >>> ";

TFormMfat3& F() {
  CreaFinestraDettaglio();
  return *finestra;
}

const std::string& Cella(int c, int r) { return static_cast<const TStringGrid&>(F().JvSg).Cells(c, r); }

bool VediCosti() { return ControllaAccessoCosti(); }

// The texts of row r that a line gives (the row's number, amount, copy mark and colour are the
// window's own).
bool CelleComeCaricata(int r, const std::vector<std::string>& celle) {
  for (int c = colCodice; c < NUM_COLONNE_DETTAGLIO; ++c) {
    if (c == colImporto || c == colCopia || c == colColore) continue;
    if (Cella(c, r) != celle[static_cast<size_t>(c)]) return false;
  }
  return true;
}

// The loaded line that row r still shows unchanged (the one loaded at the same place first, as
// rows move when others are inserted or removed), not yet taken; -1 when the row was changed.
int RigaCaricataUguale(int r, const std::vector<bool>& prese) {
  const auto& caricate = F().RigheCaricate;
  const size_t stessa = static_cast<size_t>(r - 1);
  if (stessa < caricate.size() && !prese[stessa] && CelleComeCaricata(r, caricate[stessa].Celle))
    return static_cast<int>(stessa);
  for (size_t i = 0; i < caricate.size(); ++i)
    if (!prese[i] && CelleComeCaricata(r, caricate[i].Celle)) return static_cast<int>(i);
  return -1;
}

// A row the user changed, still of the item loaded at its place: the quantity, price and cost
// whose texts were not touched keep their stored values (a changed description must not round
// the quantity), and the line's text that no cell shows goes with it.
void TieniValoriNonToccati(int r, const std::vector<bool>& prese, RecRigaLista& l) {
  const auto& caricate = F().RigheCaricate;
  const size_t stessa = static_cast<size_t>(r - 1);
  if (stessa >= caricate.size() || prese[stessa]) return;
  const TFormMfat3::RigaCaricata& c = caricate[stessa];
  if (Cella(colCodice, r) != c.Celle[colCodice]) return;
  if (Cella(colQuantita, r) == c.Celle[colQuantita]) l.Quantita = c.Riga.Quantita;
  if (Cella(colPrezzo, r) == c.Celle[colPrezzo]) l.Prezzo = c.Riga.Prezzo;
  if (Cella(colCosto, r) == c.Celle[colCosto]) l.Costo = c.Riga.Costo;
  l.TestoAggiuntivo = c.Riga.TestoAggiuntivo;
}

// A line typed with a VAT code the table does not hold: the cursor on its row and the user told.
// The lines the document was read with keep theirs (they open, print and post as they were).
bool RifiutaIvaFuoriTabella() {
  TFormMfat3& f = F();
  // A refused code left a blank cell the user never chose: that line is no exempt line.
  for (int r : f.RigheIvaRifiutata) {
    if (r >= f.JvSg.RowCount || (TestoVuoto(Cella(colCodice, r)) && TestoVuoto(Cella(colDescrizione, r)))) continue;
    if (NumeroNonZero(LeggiNumeroOZero(Cella(colIva, r), OpzioniComuni.FormatoPercentuali))) continue;
    f.JvSg.Row = r;
    f.JvSg.Col = colIva;
    MostraErrore("Riga " + std::to_string(r) +
                 ": il codice IVA digitato non è nella tabella IVA e la riga non ne ha un altro. Indicare il codice "
                 "IVA della riga (0 se è esente). Documento non salvato.");
    return true;
  }
  std::optional<TabellaCodici> aliquote;  // read at the first code to check
  std::vector<bool> prese(f.RigheLette.size(), false);
  int riga = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    ++riga;
    const double codice = r->Riga.CodiceIva;
    if (NumeroZero(codice)) continue;
    if (!aliquote) aliquote = CaricaTabellaAliquote();
    if (AliquotaInTabella(*aliquote, codice)) continue;
    bool letta = false;
    for (size_t i = 0; i < f.RigheLette.size() && !letta; ++i)
      if (!prese[i] && f.RigheLette[i] == r->Riga) letta = prese[i] = true;
    if (letta) continue;
    if (riga < f.JvSg.RowCount) {
      f.JvSg.Row = riga;
      f.JvSg.Col = colIva;
    }
    MostraErrore(MessaggioIvaFuoriTabella(FormattaNumero(OpzioniComuni.FormatoPercentuali, false, codice)) +
                 " Documento non salvato.");
    return true;
  }
  return false;
}

// The line list back to the lines the document was read with.
void RipristinaRigheLette() {
  SvuotaRighe();
  for (const RecRigaLista& l : F().RigheLette) {
    RecRigaDoc* riga = NuovaRiga();
    riga->Riga = l;
    AccodaRiga(riga);
  }
}

}  // namespace qofattm3

// ---------------------------------------------------------------------------------------------
// The window

namespace qofattm3 {
namespace {

using F = TFormMfat3;

// A button of the bottom bar.
template <auto B>
constexpr RigaControllo<B> Bottone(const char* caption, int left) {
  return Ctrl<B>(caption, left, 8, kLarghezzaBottone, kAltezzaBottone);
}
// A figure of the page "Totali", right-aligned in its box.
constexpr auto kCifra = [](TLabel& l) {
  l.Alignment = taRightJustify;
  l.AutoSize = false;
};
// A caption and its figure on the page "Totali".
template <auto E, auto V>
constexpr std::array<RigaFinestra<F>, 2> Figura(const char* caption, int top) {
  return {Ctrl<E>(caption, 10, top, 90, 16), Ctrl<V>(nullptr, 104, top, 200, 16).Con(kCifra)};
}
// An editable total in the group " Modifica Totali ".
template <auto E, auto T>
constexpr std::array<RigaFinestra<F>, 2> Totale(const char* caption, int i) {
  return {Ctrl<E>(caption, 10, 26 + i * 28, 70, 16),
          Ctrl<T>(nullptr, 100, 22 + i * 28, 190, 21)
              .Con([](TEdit& e) { e.Alignment = taRightJustify; })
              .template Al<&TEdit::OnExit, &F::EditTotaliExit>()};
}
// A date of the group " Date " with its button that copies the document's date.
template <auto L, auto D, auto B, auto H>
constexpr std::array<RigaFinestra<F>, 3> Data(const char* caption, int top) {
  return {Ctrl<L>(caption, 8, top + 3, 90, 16), Ctrl<D>(nullptr, 100, top, 130, 22),
          Ctrl<B>("=", 236, top, 26, 22).Suggerisce("Rendi uguale alla data del documento").template Clic<H>()};
}
// A line-entry option of the page "Parametri".
template <auto C>
constexpr RigaControllo<C> Opzione(const char* caption, int i) {
  return Ctrl<C>(caption, 8, 84 + i * 22, 310, 17).template Clic<&F::OpzioniParametriClick>();
}
// A posting box of the group " Aggiornare: ".
template <auto C>
constexpr RigaControllo<C> Aggiorna(const char* caption, int left, int top) {
  return Ctrl<C>(caption, left, top, 140, 17);
}

constexpr DatiFinestra kFinestra{.Nome = "FormMfat3", .Caption = "Dati dettaglio documento", .Larghezza = 1000,
                                 .Altezza = 600, .Posizione = poScreenCenter};

// The bar of the step buttons.
constexpr auto kBarra = std::to_array<RigaFinestra<F>>({
    Bottone<&F::BtnTestata>("&Testata", 8).Clic<&F::BtnTestataClick>(),
    Bottone<&F::BtnTestata2>("Testata &2", 96).Clic<&F::BtnTestata2Click>(),
    Bottone<&F::BtnSalva>("Salva", 200).Clic<&F::BtnSalvaClick>(),
    Bottone<&F::BtnStampa>("&Stampa", 288).Clic<&F::BtnStampaClick>(),
    Bottone<&F::BtnFatturaPA>("Fattura PA", 376).Clic<&F::BtnFatturaPAClick>(),
    Bottone<&F::BtnAnnulla>("Annulla", 480).Clic<&F::BtnAnnullaClick>(),
    Ctrl<&F::BtnAiuto>("?", 566, 8, 30, kAltezzaBottone).Clic<&F::BtnAiutoClick>(),
    Ctrl<&F::LabelConverti>("Converti", 600, 14, 50, 13),
    Ctrl<&F::BtnLire>("Lire", 656, 8, 80, kAltezzaBottone).Con([](TButton& b) {
      b.OnClick = [](TObject*) { ConvertiPrezzi(true); };
    }),
    Ctrl<&F::BtnEuro>("Euro", 744, 8, 80, kAltezzaBottone).Con([](TButton& b) {
      b.OnClick = [](TObject*) { ConvertiPrezzi(false); };
    }),
    // The last two buttons keep the bar's left margin from the window's right edge, also in a
    // window made narrower: "Sblocca" is what a protected document needs first.
    Bottone<&F::BtnSeriali>("Num. Seriali", 832).Ancora(akTop | akRight).Con([](TButton& b) {
      b.OnClick = [](TObject*) { AvviaProgrammaSeriali(DocumentoVendita() ? 2 : 1); };
    }),
    Ctrl<&F::BtnSblocca>("Sblocca", 916, 8, 76, kAltezzaBottone).Ancora(akTop | akRight).Nascosta()
        .Clic<&F::SbloccaDoc1Click>(),
    // The lines fill what the bar and the pages leave.
    Ctrl<&F::JvSg>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = NUM_COLONNE_DETTAGLIO;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs;
        })
        .Al<&TStringGrid::OnKeyDown, &F::JvSgKeyDown>()
        .Al<&TStringGrid::OnKeyUp, &F::JvSgKeyUp>()
        .Al<&TStringGrid::OnSelectCell, &F::JvSgSelectCell>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
});

// The pages beside the lines.
constexpr auto kPagine = std::to_array<RigaFinestra<F>>({
    Ctrl<&F::PanelDestro>().Allinea(alRight, 330).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheetTotali>("Totali"),
    Ctrl<&F::TabSheetVari>("Vari"),
    Ctrl<&F::TabSheetTestata2>("Testata 2").Con([](TTabSheet& t) { t.TabVisible = false; }),
    Ctrl<&F::TabSheetParametri>("Parametri"),
    Ctrl<&F::TabSheetScadenze>("Scadenze").Con([](TTabSheet& t) { t.TabVisible = false; }),
    Ctrl<&F::TabSheetPrimaNota>("Prima Nota").Con([](TTabSheet& t) { t.TabVisible = false; }),
    Ctrl<&F::LabelLunghezza>("Lung. 0/60", 10, 376, 120, 16),
});

// Page "Totali": the figures, then the group of the editable totals.
constexpr auto kTotali = UnisciRighe<F>(
    Figura<&F::LabelImponibile, &F::LabelValImponibile>("Imponibile", 10),
    Figura<&F::LabelImposta, &F::LabelValImposta>("Imposta", 30),
    Figura<&F::LabelEsente, &F::LabelValEsente>("Esente", 50),
    Figura<&F::LabelTotale, &F::LabelValTotale>("Totale", 70),
    Figura<&F::LabelSconto, &F::LabelValSconto>("Sconto", 150),
    std::to_array<RigaFinestra<F>>({
        Ctrl<&F::LabelTotale>().Con([](TLabel& l) { l.Font.Style = fsBold; }),
        Ctrl<&F::LabelValTotale>().Con([](TLabel& l) { l.Font.Style = fsBold; }),
        Ctrl<&F::LabelRitenuta>(nullptr, 10, 90, 234, 16),
        Ctrl<&F::LabelPeso>(nullptr, 10, 110, 234, 16),
        Ctrl<&F::LabelSomma>("Totale:", 10, 130, 50, 16),
        Ctrl<&F::LabelValSomma>(nullptr, 60, 130, 244, 16).Con(kCifra),
        Ctrl<&F::CheckBoxTotaleCompleto>("Calcola il totale complessivo che si avrà nella stampa", 8, 174, 314, 20)
            .Clic<&F::CheckBoxTotaleCompletoClick>(),
    }),
    std::to_array<RigaFinestra<F>>({Ctrl<&F::GroupBoxTotali>(" Modifica Totali ", 6, 204, 310, 160)}),
    Totale<&F::LabelEditImponibile, &F::EditImponibile>("Imponibile", 0),
    Totale<&F::LabelEditIva, &F::EditIva>("IVA", 1),
    Totale<&F::LabelEditTotale, &F::EditTotale>("Totale", 2),
    std::to_array<RigaFinestra<F>>({
        Ctrl<&F::CheckBoxBlocca>("Blocca", 10, 108, 80, 17)
            .Suggerisce("Blocca il ricalcolo dei totali e lascia quelli sopra impostati ")
            .Clic<&F::CheckBoxBloccaClick>(),
        Ctrl<&F::CheckBoxCentesimo>("+0.01 su IVA", 110, 108, 120, 17)
            .Suggerisce("Indica se riportare eventuale arrotondamento di un centesimo nell'imposta")
            .Clic<&F::CheckBoxCentesimoClick>(),
        Ctrl<&F::LabelBloccato>(nullptr, 10, 134, 220, 16).Nascosta().Con([](TLabel& l) { l.Font.Color = clRed; }),
    }));

// Page "Vari": the sort, the automatic VAT, the dates, the paid flag and the postings of a purchase.
constexpr auto kVari = UnisciRighe<F>(
    std::to_array<RigaFinestra<F>>({
        Ctrl<&F::GroupBoxOrdina>(" Ordinamento ", 6, 8, 310, 110),
        Ctrl<&F::RadioGroupOrdina>("", 8, 18, 150, 84).Con([](TRadioGroup& g) {
          for (const char* s : {"Nessuno", "Codice", "Descrizione"}) g.Items.Add(s);
          g.ItemIndex = 0;
        }),
        Ctrl<&F::CheckBoxCrescente>("crescente", 170, 26, 120, 17).Con([](TCheckBox& c) { c.Checked = true; }),
        Ctrl<&F::BtnOrdina>("Ordina", 170, 60, 120, 25).Clic<&F::BtnOrdinaClick>(),
        Ctrl<&F::CheckBoxIva>("IVA", 8, 128, 120, 17)
            .Suggerisce("Indica se si vuole l’inserimento automatico dell’IVA nel dettaglio")
            .Con([](TCheckBox& c) { c.Checked = true; }),
    }),
    std::to_array<RigaFinestra<F>>({Ctrl<&F::GroupBoxDate>(" Date ", 6, 156, 310, 84)}),
    Data<&F::LabelRegistrazione, &F::DateTimePickerReg, &F::BtnDataReg, &F::BtnDataRegClick>("Registrazione", 22),
    Data<&F::LabelCompetenza, &F::DateTimePickerComp, &F::BtnDataComp, &F::BtnDataCompClick>("Competenza", 50),
    std::to_array<RigaFinestra<F>>({
        // The header's flag: changed in the header window only; the date only for a paid invoice.
        Ctrl<&F::CheckBoxPagato>("Doc. incassato", 8, 250, 120, 17).Disabilitata(),
        Ctrl<&F::LabelPagamento>(" il ", 130, 251, 20, 16).Nascosta(),
        Ctrl<&F::DateTimePickerPag>(nullptr, 154, 248, 130, 22).Nascosta(),
        // Shown for purchase documents only.
        Ctrl<&F::GroupBoxAggiorna>(" Aggiornare: ", 6, 280, 310, 124).Nascosta(),
        Aggiorna<&F::CheckBox_Mag>("Magazzino", 8, 20).Suggerisce("Se aggiornare il magazzino"),
        Aggiorna<&F::CheckBox_ec>("Estratto Conto", 8, 42),
        Aggiorna<&F::CheckBox_Pn>("Prima nota contabile", 150, 20).Suggerisce("Per aggiornare la prima nota contabile."),
        Aggiorna<&F::CheckBox_Sc>("Scadenze", 150, 42).Suggerisce("Per aggiornare le scadenze"),
        Aggiorna<&F::CheckBox_conf>("Chiedi conferma", 8, 64)
            .Suggerisce("Indica se chiedere conferma quando si fa la contabilizzazione del documento"),
        Ctrl<&F::BtnContabilizza>("Contabilizza doc. (M/E/P/S)", 8, 88, 180, 25),
        Ctrl<&F::BtnMagazzino>("Magazzino", 196, 88, 100, 25).Suggerisce("Carica solo il Magazzino"),
        Ctrl<&F::LabelContabilizza>(nullptr, 8, 410, 300, 16).Nascosta().Con([](TLabel& l) {
          l.Font.Color = clRed;
        }),
    }));

// Page "Testata 2": the questions of the second header.
constexpr RigaFinestra<F> kTestata2[] = {
    Ctrl<&F::StringGrid1dd>(nullptr, 4, 4, 314, 420)
        .Con([](TStringGrid& g) {
          g.ColCount = 2;
          g.RowCount = NUM_DOMANDE_TESTATA - 3;
          g.FixedCols = 1;
          g.FixedRows = 0;
          g.ColWidths(0) = 120;
          g.ColWidths(1) = 186;
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goTabs;
        })
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid1ddKeyDown>()
        .Al<&TStringGrid::OnDblClick, &F::BtnTabellaDomandaClick>(),
    Ctrl<&F::BtnTabellaDomanda>("Tabella", 4, 430, 80, 25)
        .Suggerisce("Visualizza tabella associata al campo attivo")
        .Clic<&F::BtnTabellaDomandaClick>(),
    Ctrl<&F::BtnModificaDomande>("modifica domande", 90, 430, 110, 25).Clic<&F::BtnModificaDomandeClick>(),
    Ctrl<&F::BtnDomandeDefault>("domande di default", 206, 430, 110, 25)
        .Suggerisce("Riporta le domande attualmente di default")
        .Clic<&F::BtnDomandeDefaultClick>(),
};

// Page "Parametri": the amount option and the line-entry options.
constexpr RigaFinestra<F> kParametri[] = {
    Ctrl<&F::CheckBoxRicalcola>("Quando si modifica l'importo ricalcolare ...", 8, 10, 240, 17),
    Ctrl<&F::RadioButtonSconto>("lo Sconto", 24, 32, 120, 17).Con([](TRadioButton& r) { r.Checked = true; }),
    Ctrl<&F::RadioButtonPrezzo>("il Prezzo", 24, 52, 120, 17),
    Opzione<&F::CheckBoxParteCodice>("Consenti la ricerca con parte del codice articolo", 0),
    Opzione<&F::CheckBoxAggiornaQta>("Nella sostituzione aggiorna Q.tà e Sc.%", 1),
    Opzione<&F::CheckBoxParteDescrizione>("Consenti la ricerca con parte della descrizione ", 2),
    Opzione<&F::CheckBoxQtaPositiva>("Ricerca solo gli articoli con quantità > 0", 3),
    Opzione<&F::CheckBoxRiportaCodice>("Riporta il codice articolo digitato in inserimento", 4),
    Opzione<&F::CheckBoxInserisciNuovo>("Inserisci un nuovo articolo se il codice digitato non esiste", 5),
    Opzione<&F::CheckBoxMaiuscolo>("Trasforma in maiuscolo codice e descrizione digitata", 6),
};

// Page "Scadenze": the instalments of a purchase invoice.
constexpr RigaFinestra<F> kScadenze[] = {
    Ctrl<&F::GroupBoxScadenze>(" Importi scadenze ", 4, 4, 314, 470).Nascosta(),
    Ctrl<&F::LabelCodiceScadenze>("Codice scadenze", 8, 22, 90, 13),
    Ctrl<&F::EditCodiceScadenze>(nullptr, 100, 18, 60, 21),
    Ctrl<&F::SpeedButton3>("...", 164, 18, 23, 21).Suggerisce("Visualizza tabella associata alle scadenze"),
    Ctrl<&F::RadioGroup2>(" Calcolo rate ", 8, 46, 200, 40).Con([](TRadioGroup& g) {
      g.Items.Add("automatico ");
      g.Items.Add("manuale");
      g.ItemIndex = 0;
      g.Columns = 2;
    }),
    Ctrl<&F::Button3>("Calcola", 216, 54, 80, 25).Nascosta(),
    Ctrl<&F::StringGrid2>(nullptr, 8, 92, 298, 330),
    Ctrl<&F::LabelScadenzario>("Scadenzario", 8, 434, 70, 13),
    Ctrl<&F::SpinEdit5>(nullptr, 80, 430, 60, 21).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 9999;
      s.Value = 1;
    }),
    Ctrl<&F::Label82>(nullptr, 146, 434, 160, 13),
};

// The item information (qofattm3Info): the boxes and figures under the totals, the page "Info".
using I = TInfoDettaglio;
constexpr auto kFissa = [](TLabel& l) { l.AutoSize = false; };
constexpr auto kMano = [](TLabel& l) { l.Cursor = crHandPoint; };
template <auto C>
using Info = Via<&F::Info, C>;
template <size_t R, auto C>
using RigaTotali = Via<&F::Info, &I::RigheTotali, R, C>;
template <size_t R, auto C>
using RigaInfo = Via<&F::Info, &I::RigheInfo, R, C>;

// A row of figures under the totals; the VAT views are on the page "Info", below its rows.
constexpr const char* kTitoliTotali[NUM_RIGHE_TOTALI_INFO] = {"Quantità in Mag.", "Scorta minima", "Restano", "",
                                                              "Prezzo scontato", "IVA", "", ""};
constexpr int kAltoTotali[NUM_RIGHE_TOTALI_INFO] = {414, 430, 446, 462, 478, 354, 371, 388};
template <size_t R>
constexpr std::array<RigaFinestra<F>, 2> FiguraInfo() {
  constexpr bool info = R >= itIva, iva = R == itIva;
  return {Ctrl<RigaTotali<R, &TRigaInfoDettaglio::Titolo>{}>(kTitoliTotali[R], info ? 8 : 10, kAltoTotali[R],
                                                             iva ? 30 : info ? 130 : 120, 16)
              .Nascosta()
              .Con(kFissa),
          Ctrl<RigaTotali<R, &TRigaInfoDettaglio::Valore>{}>(nullptr, iva ? 40 : info ? 140 : 134, kAltoTotali[R],
                                                             iva ? 80 : info ? 178 : 180, 16)
              .Nascosta()
              .Con(kFissa)};
}
// A row of the page "Info".
constexpr const char* kTitoliInfo[NUM_RIGHE_PAGINA_INFO] = {
    "Quantità in Mag.", "Prezzo 1",          "Prezzo 2",           "Prezzo 3",  "Prezzo 4",   "Prezzo 5",
    "Sconto consigliato", "Sconto effettivo", "Listino",            "Prezzo medio", "C. ultimo", "C. penult.",
    "C. terzult.",      "C. medio",          "Ricarico articolo",  "Ricarico effettivo", "C.u.+ IVA", "Fornitori:",
    "Personale",        "Info"};
template <size_t R>
constexpr std::array<RigaFinestra<F>, 2> RigaPaginaInfo() {
  return {Ctrl<RigaInfo<R, &TRigaInfoDettaglio::Titolo>{}>(kTitoliInfo[R], 8, 8 + R * 17, 112, 16).Nascosta().Con(kFissa),
          Ctrl<RigaInfo<R, &TRigaInfoDettaglio::Valore>{}>(nullptr, 122, 8 + R * 17, 196, 16).Nascosta().Con(kFissa)};
}
// Category K of the current row in the group " Per l'analisi dei dati ".
template <size_t K>
constexpr std::array<RigaFinestra<F>, 2> Categoria() {
  return {Ctrl<Via<&F::Info, &I::TitoliCategorie, K>{}>(nullptr, 8, 20 + K * 22, 100, 16).Con(kMano),
          Ctrl<Via<&F::Info, &I::ListeCategorie, K>{}>(nullptr, 110, 17 + K * 22, 192, 21).Con([](TComboBox& c) {
            c.Style = csDropDownList;
          })};
}
template <size_t... R>
constexpr auto FigureInfo(std::index_sequence<R...>) {
  return UnisciRighe<F>(FiguraInfo<R>()...);
}
template <size_t... R>
constexpr auto RighePaginaInfo(std::index_sequence<R...>) {
  return UnisciRighe<F>(RigaPaginaInfo<R>()...);
}

constexpr auto kInfo = UnisciRighe<F>(
    std::to_array<RigaFinestra<F>>({
        Ctrl<Info<&I::TabSheetInfo>{}>("Info"),
        Ctrl<Info<&I::CheckBoxNascondi>{}>("Nascondi dati", 8, 396, 100, 17).Suggerisce("Visualizza solo alcuni dati"),
        Ctrl<Info<&I::CheckBoxFoto>{}>("Foto", 112, 396, 48, 17),
        Ctrl<Info<&I::CheckBoxColori>{}>("Colori", 160, 396, 60, 17),
        Ctrl<Info<&I::CheckBoxSottoscorta>{}>("Sottoscorta", 222, 396, 96, 17),
        Ctrl<Info<&I::LabelCostiIva>{}>(nullptr, 140, kAltoTotali[itIva], 178, 16).Nascosta(),
        Ctrl<Info<&I::LabelColli>{}>(nullptr, 10, 494, 190, 16).Nascosta(),
        Ctrl<Info<&I::LabelMagazzini>{}>(nullptr, 204, 494, 110, 16).Nascosta().Con(kMano),
        Ctrl<Info<&I::LabelMagazzinoAttivo>{}>(nullptr, 10, 526, 304, 16).Nascosta().Con(kMano),
        Ctrl<Info<&I::LabelFido>{}>(nullptr, 10, 510, 304, 16).Nascosta().Con([](TLabel& l) {
          l.Font.Style = fsBold;
        }),
        Ctrl<Info<&I::GroupBoxAnalisi>{}>(" Per l'analisi dei dati ", 6, 408, 312, 112).Nascosta(),
        // The photo in a narrow window, in the place of the analysis group.
        Ctrl<Info<&I::PanelFoto>{}>(nullptr, 6, 408, 312, 112).Nascosta().Condivide<Info<&I::GroupBoxAnalisi>{}>(),
        Ctrl<Info<&I::FrameFoto>{}>().Allinea(alClient),
        Ctrl<Via<&F::Info, &I::FrameFoto, &TFrameVsFt::CheckBox_VisFoto>{}>().Nascosta(),
        Ctrl<Info<&I::BtnVisualizzaArticolo>{}>("Visualizza Articolo", 186, 372, 130, 22).Nascosta(),
        // In the place of the title of the row "Listino".
        Ctrl<Info<&I::BtnListino>{}>("Listino applicato", 8, 8 + ipListino * 17 - 1, 112, 17)
            .Suggerisce("Scelta del listino da applicare")
            .Condivide<RigaInfo<ipListino, &TRigaInfoDettaglio::Titolo>{}>(),
    }),
    Categoria<0>(), Categoria<1>(), Categoria<2>(), Categoria<3>(),
    FigureInfo(std::make_index_sequence<NUM_RIGHE_TOTALI_INFO>()),
    RighePaginaInfo(std::make_index_sequence<NUM_RIGHE_PAGINA_INFO>()));

constexpr auto kControlli = UnisciRighe<F>(kBarra, kPagine, kTotali, kVari, std::to_array(kTestata2),
                                           std::to_array(kParametri), std::to_array(kScadenze), kInfo);

}  // namespace
}  // namespace qofattm3

TFormMfat3::TFormMfat3() : TForm("TFormMfat3") {
  // The menu first: its bar is part of the frame the client size is measured from.
  Menu = &MainMenu1;
  Cornice.Collega(*this, PanelPulsanti, JvGradient1);
  Cornice.OnShow = Evento(this, &TFormMfat3::FormShow);
  DisponiFinestra(*this, qofattm3::kFinestra, qofattm3::kControlli);
  JvSg.RowCount = 1 + RigheLibere;
  JvSg.PopupMenu = &PopupMenu1;
  OnClose = Evento(this, &TFormMfat3::FormClose);

  File1 = MainMenu1.Items.Add("&File");
  SalvaEsci1 = File1->Add("Salva ed &Esci", Evento(this, &TFormMfat3::BtnSalvaClick));
  SalvaStampa1 = File1->Add("Salva e &Stampa", Evento(this, &TFormMfat3::BtnStampaClick));
  SalvaStampa1->ShortCut = VK_F4;
  SalvaNuovo1 = File1->Add("Salva come Nuovo Doc.", Evento(this, &TFormMfat3::SalvaNuovo1Click));
  SalvaBollettario1 = File1->Add("Salva su altro Bollettario", Evento(this, &TFormMfat3::SalvaBollettario1Click));
  SalvaAltro1 = File1->Add("Salva su altro ...", Evento(this, &TFormMfat3::SalvaAltro1Click));
  File1->AddSeparator();
  AnnullaEsci1 = File1->Add("&Annulla ed Esci", Evento(this, &TFormMfat3::BtnAnnullaClick));
  Modifica1 = MainMenu1.Items.Add("&Modifica");
  AssegnaTotale1 = Modifica1->Add("Assegna il totale uguale a ...", [](TObject*) { AssegnaTotaleDocumento(); });
  AssegnaTotale1->ShortCut = ShortCut('U', scCtrl);
  InvertiQuantita1 = Modifica1->Add("Inverti Quantità", [](TObject*) { InvertiQuantita(); });
  ConvertiLire1 = Modifica1->Add("Converte gli importi in Lire", [](TObject*) { ConvertiPrezzi(true); });
  ConvertiEuro1 = Modifica1->Add("Converte gli importi in Euro", [](TObject*) { ConvertiPrezzi(false); });
  Modifica1->AddSeparator();
  InserisciRiga1 = Modifica1->Add("Inserisci riga", Evento(this, &TFormMfat3::InserisciRiga1Click));
  CancellaRiga1 = Modifica1->Add("Cancella riga", Evento(this, &TFormMfat3::CancellaRiga1Click));
  AzzeraTutto1 = Modifica1->Add("Azzera tutto", Evento(this, &TFormMfat3::AzzeraTutto1Click));
  DigitaFino1 = Modifica1->Add("Digita fino a ...", Evento(this, &TFormMfat3::DigitaFino1Click));
  ArticoloDuplicato1 = Modifica1->Add("Articolo Duplicato", Evento(this, &TFormMfat3::ArticoloDuplicato1Click));
  SbloccaDoc1 = Modifica1->Add("Sblocca il documento", Evento(this, &TFormMfat3::SbloccaDoc1Click));
  SbloccaDoc1->Visible = false;
  Righe1 = MainMenu1.Items.Add("&Righe");
  CopiaRighe1 = Righe1->Add("Copia tutte le righe su", [](TObject*) { CopiaRigheSuLista(false); });
  AggiungiRighe1 = Righe1->Add("Aggiungi tutte le righe su", [](TObject*) { CopiaRigheSuLista(true); });
  IncollaDa1 = Righe1->Add("Incolla da", [](TObject*) { IncollaRigheDaLista(); });
  Righe1->AddSeparator();
  DescrizioneLunga1 = Righe1->Add("Digita descrizione lunga", [](TObject*) { DescrizioneLungaRiga(); });
  DescrizioneLunga1->ShortCut = VK_F8;
  Righe1->AddSeparator();
  ProduzioneManuale1 = Righe1->Add("Produzione Manuale", [](TObject*) { AvviaProduzioneDettaglio(false); });
  ProduzioneManuale1->ShortCut = VK_F2;
  ProduzioneAutomatica1 = Righe1->Add("Produzione Automatica", [](TObject*) { AvviaProduzioneDettaglio(true); });
  ProduzioneAutomatica1->ShortCut = ShortCut(VK_F2, scCtrl);
  // The item commands whose windows come later.
  Articoli1 = MainMenu1.Items.Add("&Articoli");
  struct Voce {
    const char* testo;
    TShortCut tasto;
  };
  const Voce daFare[] = {{"&Ricerca", VK_F5},
                         {"Ricerca Rapida", ShortCut(VK_F5, scCtrl)},
                         {"&Crea e inserisci", VK_F6},
                         {"Crea con Dati riga", VK_F10},
                         {"Visualizza Anagrafica", VK_F7},
                         {"Visualizza Foto", 0},
                         {"Catalogo Foto", 0},
                         {"Scelta Listino", VK_F9},
                         {"Tabella delle Descrizioni", ShortCut('T', scCtrl)},
                         {"Importa Dati", ShortCut('I', scCtrl)},
                         {"Raggruppa Articoli", VK_F12},
                         {"Aggiorna i Dati del dettaglio", ShortCut('D', scCtrl)},
                         {"Distinta Base", 0},
                         {"Grafico Esplosione D.B.", 0},
                         {"Analisi dei Costi", 0},
                         {"Visualizza lo Storico del Dettaglio", 0},
                         {"Tabella Prezzi x Quantità", 0},
                         {"Scelta Magazzini", ShortCut('M', scCtrl)},
                         {"Sposta Merce fra Magazzini", 0},
                         {"Stampa Etichette", VK_F11},
                         {"Word Interno", 0}};
  for (const Voce& v : daFare) {
    TMenuItem* m = Articoli1->Add(v.testo, [](TObject*) { FunzioneNonDisponibile(); });
    m->ShortCut = v.tasto;
    if (std::string(v.testo) == "Grafico Esplosione D.B.") m->OnClick = [this](TObject*) { AlberoRigaDettaglio(); };
    if (std::string(v.testo) == "Catalogo Foto") m->OnClick = [this](TObject*) { CatalogoRigheDettaglio(); };
    if (std::string(v.testo) == "Visualizza Foto") m->OnClick = [](TObject*) { VisualizzaFotoDettaglio(); };
    if (std::string(v.testo) == "Stampa Etichette") m->OnClick = [](TObject*) { StampaEtichetteDettaglio(); };
    if (std::string(v.testo) == "Word Interno")
      m->OnClick = [](TObject*) { ApriEditorLettere ? ApriEditorLettere("") : FunzioneNonDisponibile(); };
    if (std::string(v.testo) == "Visualizza lo Storico del Dettaglio") m->OnClick = [](TObject*) { StoricoRigheDettaglio(); };
  }
  Articoli1->Add("&Analisi P. Nota", [](TObject*) { AnalisiPnotaDettaglio(); });
  StampaBozza1 = Articoli1->Add("Stampa Bozza", [](TObject*) { StampaBozzaDettaglio(); });
  ListinoPersonale1 = Articoli1->Add("Listino Personale del Cliente");
  ListinoPersonale1->ShortCut = ShortCut('L', scCtrl | scAlt);
  CollegaComandiArticoli(*this);
  CollegaComandiAltri(*this);
  CollegaComandiInfo(*this);
  CollegaComandiDettaglio(*this);
  CollegaComandiMagazzini(*this);
  PreparaPaginaScadenze(*this);
  // Alt+S is the "&Stampa" button's.
  Seriali1 = MainMenu1.Items.Add("Ser&iali");
  SerialiCarica1 = Seriali1->Add("Carica/Scarica", [](TObject*) { AvviaProgrammaSeriali(DocumentoVendita() ? 2 : 1); });
  SerialiRicerca1 = Seriali1->Add("Ricerca", [](TObject*) { AvviaProgrammaSeriali(DocumentoVendita() ? 4 : 3); });
  SerialiApri1 = Seriali1->Add("Apri Programma", [](TObject*) { AvviaProgrammaSeriali(0); });
  Modifica1->AddSeparator();
  SalvaLarghezze1 = Modifica1->Add("Salva Larghezza Colonne", Evento(this, &TFormMfat3::SalvaLarghezze1Click));
  DefaultLarghezze1 = Modifica1->Add("Default Larghezza Colonne", Evento(this, &TFormMfat3::DefaultLarghezze1Click));
  PopDigitaFino1 = PopupMenu1.Items.Add("Digita fino a ...", Evento(this, &TFormMfat3::DigitaFino1Click));
  PopupMenu1.OnPopup = Evento(this, &TFormMfat3::PopupMenu1Popup);

  PreparaContabilizzazione(*this);
}

int TFormMfat3::OpzioneRicalcolo() const {
  if (!CheckBoxRicalcola.Checked) return ricalcolaNulla;
  return RadioButtonSconto.Checked ? ricalcolaSconto : ricalcolaPrezzo;
}

void TFormMfat3::ImpostaOpzioneRicalcolo(int opzione) {
  CheckBoxRicalcola.Checked = opzione != ricalcolaNulla;
  if (opzione == ricalcolaSconto) RadioButtonSconto.Checked = true;
  if (opzione == ricalcolaPrezzo) RadioButtonPrezzo.Checked = true;
}

void TFormMfat3::MostraStatoTotali() {
  const int modo = TestataDoc.ModoTotali;
  const bool protetto = !StatoTestata.DocumentoModificabile;
  LabelBloccato.Visible = modo == 1 || protetto;
  LabelBloccato.Caption = modo == 1 ? "--------->  bloccato  <---------" : "<<<Doc. Protetto>>>";
  CheckBoxCentesimo.Visible = modo != 1;
  const bool acquistoContabilizzato = (DocAttivo.TipoDocAttivo == 5 || DocAttivo.TipoDocAttivo == 6) && TestataDoc.Aggiornamenti != 0;
  GroupBoxTotali.Caption = modo == 1 ? " Totali BLOCCATI " : acquistoContabilizzato ? " Importi " : " Modifica Totali ";
  GroupBoxTotali.Enabled = !protetto;
  AssegnaTotale1->Enabled = !protetto && CheckBoxTotaleCompleto.Checked && modo != 1;
  Changed();
}

void TFormMfat3::FormShow(TObject*) {
  MostraMagazzinoAttivoDettaglio(*this);
  ImpostaAspettoJvGriglia(JvSg);
  ImpostaLarghezzeColonne();
  JvSg.SetFocus();
}

void TFormMfat3::ImpostaLarghezzeColonne() {
  if (CaricaLarghezzeColonne(JvSg, kNomeGrigliaDettaglio)) {
    // Hidden costs stay hidden whatever was saved.
    if (!qofattm3::VediCosti()) JvSg.ColWidths(colCosto) = 1;
    return;
  }
  const int w = std::max(100, JvSg.ClientWidth() - kBarraGrigliaDettaglio);
  // Shares of the grid width; the description takes the rest.
  const double quote[NUM_COLONNE_DETTAGLIO] = {0.03, 0.12, 0, 0.08, 0.05, 0.08, 0.09, 0.04, 0.04,
                                               0.08, 0.12, 0.12, 0.12, 0.12, 0.08, 0.08, 0, 0};
  int usata = 0;
  for (int c = 0; c < NUM_COLONNE_DETTAGLIO; ++c) {
    if (c == colDescrizione) continue;
    // A share never cuts the column's heading ("Prezzo vend", "*Importo iva c.").
    int larghezza = std::max(static_cast<int>(Round(quote[c] * w)), LarghezzaIntestazione(c));
    if (c == colColore || c == colDistinta) larghezza = 3;
    if (c == colCosto && !qofattm3::VediCosti()) larghezza = 1;
    JvSg.ColWidths(c) = larghezza;
    usata += larghezza + 1;
  }
  const int minima = w * 3 / 10;
  if (w - usata - 2 >= minima) {
    JvSg.ColWidths(colDescrizione) = w - usata - 2;
    return;
  }
  // Not all fit: the description keeps room to be read and the columns beyond scroll. It takes
  // what the columns shown after it leave, so the grid's edge falls between two columns and no
  // heading stands cut by it ("Col" for "Colli").
  int prima = 0;
  for (int c = 0; c < colDescrizione; ++c) prima += JvSg.ColWidths(c) + 1;
  int dopo = 0;
  for (int c = colDescrizione + 1; c < NUM_COLONNE_DETTAGLIO; ++c) {
    const int larghezza = JvSg.ColWidths(c) + 1;
    if (prima + minima + 1 + dopo + larghezza > w) break;
    dopo += larghezza;
  }
  JvSg.ColWidths(colDescrizione) = std::max(minima, w - prima - dopo - 1);
}

int TFormMfat3::LarghezzaIntestazione(int c) const {
  const std::string& titolo = JvSg.Cells(c, 0);
  if (TestoVuoto(titolo)) return 0;
  TCanvas misura;
  misura.Font = JvSg.EffectiveFont();
  // The text, the cell's margins and room for the header's bolder look.
  return misura.TextWidth(titolo) * 11 / 10 + 10;
}

void TFormMfat3::SalvaLarghezze1Click(TObject*) { SaveColJvSg(JvSg, kNomeGrigliaDettaglio); }

void TFormMfat3::DefaultLarghezze1Click(TObject*) {
  CancellaLarghezzeColonne(kNomeGrigliaDettaglio);
  ImpostaLarghezzeColonne();
  Changed();
}

void TFormMfat3::BtnAiutoClick(TObject*) { ApriGuida(PaginaGuidaDettaglio(static_cast<TipoDocumento>(DocAttivo.TipoDocAttivo))); }

void TFormMfat3::PopupMenu1Popup(TObject*) {
  const int c = JvSg.Col;
  std::string titolo = static_cast<const TStringGrid&>(JvSg).Cells(c, 0);
  if (!titolo.empty() && titolo[0] == '*') titolo.erase(0, 1);
  PopDigitaFino1->Caption = "Digita fino a \"" + titolo + "\"";
}

void TFormMfat3::FormClose(TObject*, TCloseAction&) {
  // The close box behaves as "Annulla".
  if (EntrataDoc.PassoDettaglio == 0) EntrataDoc.PassoDettaglio = PASSO_ANNULLA;
}

void TFormMfat3::BtnTestataClick(TObject*) { ImpostaPassoEChiudi(PASSO_TESTATA); }
void TFormMfat3::BtnTestata2Click(TObject*) {
  // With the second header inside this window the button only shows its page.
  if (TabSheetTestata2.TabVisible) {
    PageControl1.ActivePage = &TabSheetTestata2;
    Changed();
    return;
  }
  ImpostaPassoEChiudi(PASSO_TESTATA2);
}
void TFormMfat3::BtnSalvaClick(TObject*) { ImpostaPassoEChiudi(PASSO_SALVA); }
void TFormMfat3::BtnStampaClick(TObject*) { ImpostaPassoEChiudi(PASSO_STAMPA); }
void TFormMfat3::BtnFatturaPAClick(TObject*) {
  EntrataDoc.FatturaPAOk = true;
  ImpostaPassoEChiudi(PASSO_STAMPA);
}
void TFormMfat3::BtnAnnullaClick(TObject*) { ImpostaPassoEChiudi(PASSO_ANNULLA); }
void TFormMfat3::SalvaNuovo1Click(TObject*) {
  EntrataDoc.ModoSalvataggio = SALVA_NUOVO;
  ImpostaPassoEChiudi(PASSO_SALVA);
}
void TFormMfat3::SalvaBollettario1Click(TObject*) {
  EntrataDoc.ModoSalvataggio = SALVA_BOLLETTARIO;
  ImpostaPassoEChiudi(PASSO_SALVA);
}
void TFormMfat3::SalvaAltro1Click(TObject*) {
  EntrataDoc.ModoSalvataggio = SALVA_ESPORTA;
  ImpostaPassoEChiudi(PASSO_SALVA);
}

void TFormMfat3::CheckBoxBloccaClick(TObject*) {
  TestataDoc.ModoTotali = static_cast<uint8_t>(CodificaModoTotali(CheckBoxBlocca.Checked, CheckBoxCentesimo.Checked, CentesimoApplicato));
  MostraStatoTotali();
  if (Showing()) AggiornaTotali();
}

void TFormMfat3::CheckBoxCentesimoClick(TObject* s) { CheckBoxBloccaClick(s); }

void TFormMfat3::CheckBoxTotaleCompletoClick(TObject*) {
  MostraStatoTotali();
  if (Showing()) AggiornaTotali();
}

void TFormMfat3::EditTotaliExit(TObject* Sender) {
  TEdit* e = static_cast<TEdit*>(Sender);
  e->Text = RiformattaNumero(e->Text, ParametriSys.FormatoImporti, true);
}

// ---------------------------------------------------------------------------------------------
// The resident window and its grid

void CreaFinestraDettaglio() {
  if (!qofattm3::finestra) qofattm3::finestra = std::make_unique<TFormMfat3>();
}

void LiberaFinestraDettaglio() { qofattm3::finestra.reset(); }

TFormMfat3* FinestraDettaglio() {
  CreaFinestraDettaglio();
  return qofattm3::finestra.get();
}

void ImpostaPassoEChiudi(int32_t codice) {
  EntrataDoc.PassoDettaglio = codice;
  TFormMfat3& f = qofattm3::F();
  if (f.Showing()) f.ModalResult = mrOk;
}

int ContaRigheUsate() {
  const TFormMfat3& f = qofattm3::F();
  for (int r = f.JvSg.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(f.JvSg.Cells(colCodice, r)) || !TestoVuoto(f.JvSg.Cells(colDescrizione, r))) return r;
  return 0;
}

void CaricaGrigliaDettaglio() {
  const bool maiuscolo = qofattm3::F().CheckBoxMaiuscolo.Checked;
  TFormMfat3& f = qofattm3::F();
  TStringGrid& g = f.JvSg;
  const int righe = ContaRighe();
  g.RowCount = 1 + righe + f.RigheLibere;
  for (int r = 1; r < g.RowCount; ++r) {
    std::vector<std::string> vuota(NUM_COLONNE_DETTAGLIO);
    vuota[colNumero] = std::to_string(r);
    g.SetRowCells(r, vuota);
  }
  const bool costiVisibili = qofattm3::VediCosti();
  f.RigheCaricate.clear();
  f.RigheIvaRifiutata.clear();
  f.RigaIvaEntrata = -1;
  int r = 1;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc, ++r) {
    RecRigaLista& l = riga->Riga;
    double quantita = 0, prezzo = 0;
    std::vector<std::string> v = CelleRiga(l, kColonneDettaglio, costiVisibili, quantita, prezzo);
    // The amount of the line as stored, as the totals and the print take it.
    riga->Importo = l.Quantita * l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
    v[colNumero] = std::to_string(r);
    if (maiuscolo) {
      v[colCodice] = Maiuscolo(l.Codice);
      v[colDescrizione] = Maiuscolo(l.Descrizione);
    }
    v[colImporto] = RigaOmaggio(l.Descrizione) ? std::string() : FormattaNumero(LeggiDecimaliImporti(), true, riga->Importo);
    g.SetRowCells(r, v);
    f.RigheCaricate.push_back({l, v});
  }
  // Every document starts typing at the code of row 1, whatever cell the previous one was left
  // in: a code typed into another column would find no item and take no price.
  g.Row = 1;
  g.Col = colCodice;
  g.TopRow = 1;
  g.LeftCol = 1;
  // Marking looks every item up: only short documents are marked at once.
  if (righe <= 100) MarcaRighe();
  CaricaDateDettaglio();
  f.Changed();
}

void CopiaGrigliaInRighe(bool soloCopiate) {
  TFormMfat3& f = qofattm3::F();
  const int n = ContaRigheUsate();
  bool marcate = false;
  if (soloCopiate)
    for (int r = 1; r <= n && !marcate; ++r) marcate = !TestoVuoto(qofattm3::Cella(colCopia, r));
  SvuotaRighe();
  bool errore = false;
  const bool costiVisibili = qofattm3::VediCosti();
  std::vector<bool> prese(f.RigheCaricate.size(), false);
  for (int r = 1; r <= n; ++r) {
    if (marcate && TestoVuoto(qofattm3::Cella(colCopia, r))) continue;
    RecRigaDoc* riga = NuovaRiga();
    const int caricata = qofattm3::RigaCaricataUguale(r, prese);
    if (caricata >= 0) {
      prese[static_cast<size_t>(caricata)] = true;
      riga->Riga = f.RigheCaricate[static_cast<size_t>(caricata)].Riga;
    } else {
      LeggiCelleRiga(f.JvSg, r, kColonneDettaglio, costiVisibili, riga->Riga, errore);
      qofattm3::TieniValoriNonToccati(r, prese, riga->Riga);
    }
    riga->Articolo = nullptr;
    AccodaRiga(riga);
  }
  ScriviDateDettaglio();
  LeggiCodiceScadenzeDettaglio();
  TestataDoc.ModoTotali =
      static_cast<uint8_t>(CodificaModoTotali(f.CheckBoxBlocca.Checked, f.CheckBoxCentesimo.Checked, f.CentesimoApplicato));
  if (TestataDoc.ModoTotali == 1) {
    const int fmt = ParametriSys.FormatoImporti;
    TestataDoc.TotaleImponibile = LeggiNumero(f.EditImponibile.Text, fmt, errore);
    TestataDoc.TotaleIva = LeggiNumero(f.EditIva.Text, fmt, errore);
    TestataDoc.TotaleDocumento = LeggiNumero(f.EditTotale.Text, fmt, errore);
  }
  SegnalaDatiErrati(errore, "nel dettaglio doc");
}

void ImpostaDettaglioDocumento() {
  TFormMfat3& f = qofattm3::F();
  const bool vendita = DocumentoVendita();
  f.SalvaNuovo1->Visible = StatoTestata.DocumentoInModifica;
  f.BtnFatturaPA.Visible = DocAttivo.TipoDocAttivo == 1;
  f.BtnStampa.Visible = !(DocAttivo.TipoDocAttivo == 5 || DocAttivo.TipoDocAttivo == 6);
  f.RadioButtonPrezzo.Caption = std::string("il ") + (vendita ? "Prezzo" : "Costo");
  const bool conversione = ParametriSys.ComandiConversioneOk;
  f.LabelConverti.Visible = f.BtnLire.Visible = f.BtnEuro.Visible = conversione;
  f.ConvertiLire1->Visible = f.ConvertiEuro1->Visible = conversione;
  TStringGrid& g = f.JvSg;
  f.ColonnaFine = ParametriDocumento.ColonnaFineDigitazione;
  f.ScriviIntestazioni();
  g.Color = LeggiColoreTipoDoc();
  f.RigheLibere = ParametriDocumento.PiuRigheDettaglio ? 601 : 101;
  // The item panel's labels take the colours of the item fields they show, once per entry.
  ColoriEtichette();
  MostraCaselleInfo();
  // Showing the document's totals mode writes nothing back into it: the boxes' handler would
  // encode the mode from the box not yet set and lose the cent already applied.
  f.CheckBoxBlocca.OnClick = f.CheckBoxCentesimo.OnClick = nullptr;
  f.CheckBoxBlocca.Checked = TestataDoc.ModoTotali == 1;
  f.CheckBoxCentesimo.Checked = TestataDoc.ModoTotali == 2 || TestataDoc.ModoTotali == 3;
  f.CentesimoApplicato = TestataDoc.ModoTotali == 2;
  f.CheckBoxBlocca.OnClick = Evento(&f, &TFormMfat3::CheckBoxBloccaClick);
  f.CheckBoxCentesimo.OnClick = Evento(&f, &TFormMfat3::CheckBoxCentesimoClick);
  f.MostraStatoTotali();
  f.GroupBoxDate.Visible = DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 5;
  f.CheckBoxPagato.Caption = vendita ? "Doc. incassato" : "Doc. pagato";
  CaricaOpzioniDettaglio();
  f.ListinoPersonale1->Visible = vendita;
  const std::string parola = vendita ? "Cliente" : "Fornitore";
  f.VisDestinatario1->Caption = "Visualizza " + parola;
  f.VisDestinatario1->Hint = "Visualizza l'anagrafica del " + parola;
  f.AnalisiCosti1->Visible = qofattm3::VediCosti();
  f.AnalisiCosti1->Hint = vendita ? "Analizza i costi, l'utile e il ricarico degli articoli"
                                  : "Analizza i costi e l'eventuale aumento degli articoli";
  const bool altriArchivi = DocAttivo.TipoDocAttivo >= 3 && DocAttivo.TipoDocAttivo <= 7 && ArchiviAggiuntiviAttivi();
  f.ApriAltroArchivio1->Visible = f.RicercaAltro1->Visible = altriArchivi;
  f.TabellaPrezzi1->Visible = f.PrezziQuantita1->Visible = vendita && ParametriSys.TabellaPrezziQtaOk;
  f.ProduzioneManuale1->Visible = f.ProduzioneAutomatica1->Visible = vendita && ModuloProduzioneAttivo();
  f.NuovoLotto1->Visible = ModuloProduzioneAttivo();
  ImpostaIvaDestinatario();
  ImpostaScadenzeDettaglio(ParametriDocumento.AggiornaScadenzario);
  AbilitaDettaglio();
  f.Changed();
}

bool RifiutaQuintaAliquota() {
  if (CalcolaTotaliDocumento()) return true;
  // The lines are the grid's rows in order: the cursor goes to the VAT of the row refused.
  const RecAliquotaEsclusa esclusa = AliquotaEsclusa();
  TFormMfat3& f = qofattm3::F();
  if (esclusa.Presente && esclusa.Riga >= 1 && esclusa.Riga < f.JvSg.RowCount) {
    f.JvSg.Row = esclusa.Riga;
    f.JvSg.Col = colIva;
  }
  MostraErrore(TestoAliquotaEsclusa());
  return false;
}

void AggiornaDettaglio(bool) {
  TFormMfat3& f = qofattm3::F();
  f.AggiornamentoRichiesto = false;
  AggiornaTotali();
  AggiornaInfoDettaglio();
  AbilitaDettaglio();
}

// ---------------------------------------------------------------------------------------------
// Entry

std::string PaginaGuidaDettaglio(TipoDocumento tipo) {
  static const char* const pagine[] = {"vendite\\test3_fatture.html",   "vendite\\test3_ddt.html",
                                       "vendite\\test3_ordini.html",    "vendite\\test3_preventivi.html",
                                       "acquisti\\test3_fat_ac.html",   "acquisti\\test3_ddt_ac.html",
                                       "acquisti\\test3_ord_forn.html"};
  return pagine[tipo >= 1 && tipo <= 7 ? static_cast<int>(tipo) - 1 : 0];
}

std::string PaginaGuidaEntrata(TipoDocumento tipo, bool modifica) {
  static const char* const modifiche[] = {"vendite\\modifica_fatture.html",     "vendite\\modifica_ddt.html",
                                          "vendite\\modifica_ordine.html",      "vendite\\modifica_preventivi.html",
                                          "acquisti\\modifica_fat_ac.html",     "acquisti\\modifica_ddt_ac.html",
                                          "acquisti\\modifica_ordine_forn.html"};
  static const char* const inserimenti[] = {"vendite\\ins_fatture.html",   "vendite\\ins_ddt.html",
                                            "vendite\\ins_ordine.html",    "vendite\\ins_preventivi.html",
                                            "acquisti\\ins_fat_ac.html",   "acquisti\\ins_ddt_ac.html",
                                            "acquisti\\ins_ordine_forn.html"};
  const int i = tipo >= 1 && tipo <= 7 ? static_cast<int>(tipo) - 1 : 6;
  return modifica ? modifiche[i] : inserimenti[i];
}

void MostraDettaglioDocumento(int32_t& passo, bool testata2Definita, bool testata2NelDettaglio) {
  TSaveContoAttivo conto;
  EntrataDoc.PassoDettaglio = 0;
  if (ServiziEntrata.LeggiTestataDaFinestra) ServiziEntrata.LeggiTestataDaFinestra(false, true);
  TFormMfat3& f = qofattm3::F();
  f.BtnTestata2.Visible = testata2Definita && !testata2NelDettaglio;
  f.TabSheetTestata2.TabVisible = testata2NelDettaglio;
  if (testata2NelDettaglio) CaricaTestata2Dettaglio();
  AggiornaDateDettaglio();
  AggiornaDettaglio(true);
  f.ShowModal();
  if (EntrataDoc.PassoDettaglio != 0) passo += EntrataDoc.PassoDettaglio;
}

void ApriDocumentoDaMenu(TipoDocumento tipo, int32_t primoPasso, int32_t destinatario, bool modifica, bool saltaNumero,
                         bool preimposta, bool mostraArticolo, bool piuInserimenti) {
  if (DocAttivo.AnnoContabile <= 0) DocAttivo.AnnoContabile = DataOggi.AnnoOggi;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  ApriDettaglioRipeti(tipo, primoPasso, destinatario, modifica, saltaNumero, preimposta, mostraArticolo, piuInserimenti);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
}

void ApriDettaglioRipeti(TipoDocumento tipo, int32_t primoPasso, int32_t destinatario, bool modifica, bool saltaNumero,
                         bool preimposta, bool mostraArticolo, bool piuInserimenti) {
  EntrataDoc.InserimentiInSuccessione = false;
  StatoTestata.DocumentoInModifica = modifica;
  while (ApriDettaglioDocumento(tipo, primoPasso, destinatario, modifica, saltaNumero, preimposta, mostraArticolo,
                                piuInserimenti) &&
         piuInserimenti && EntrataDoc.InserimentiInSuccessione) {
  }
}

namespace qofattm3 {

enum class EsitoSalva { Salvato, Testata, Dettaglio };

// What a save changes in the document before it reaches the files, to be put back when the files
// refuse it, so that the user finds the document as it was typed.
struct CopiaDocumento {
  RecTestataDoc Testata = TestataDoc;
  RecChiaveDoc Chiave = ChiaveDoc;
  void Ripristina() const {
    TestataDoc = Testata;
    ChiaveDoc = Chiave;
  }
};

bool AggiornaImpegnatoScelto() { return ServiziEntrata.AggiornaImpegnatoTestata && ServiziEntrata.AggiornaImpegnatoTestata(); }

bool StatoChiuso() { return TestataDoc.Aggiornamenti != 0 || TestataDoc.Incassato != 0; }

// The stored lines' quantities taken off (tolgo) or put back; the list then holds the grid again.
void ImpegnatoRigheSalvate(bool togli) {
  std::string errore;
  LeggiRigheDocumento(true, true, false, errore, false);
  if (togli) {
    TogliImpegnato();
    RegistraLogDocumento("Decrementa Impegnato");
  } else {
    ArticoliSalvatiRighe();
    AggiungiImpegnato();
    RegistraLogDocumento("Incrementa Impegnato");
  }
  CopiaGrigliaInRighe(false);
}

struct ContestoEntrata {
  TipoDocumento Tipo = 1;
  RecContestoDoc Letto;  // the document as read: a save in place goes there
  RecTestataDoc TestataLetta;  // its header as the files hold it, before any recomputation
  bool DocAperto = true;
  bool Testata2NelDettaglio = false;
};

// The lines to save are those the document was read with, every one as stored.
bool RigheComeLette() {
  const std::vector<RecRigaLista>& lette = qofattm3::F().RigheLette;
  size_t i = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++i)
    if (i >= lette.size() || !(r->Riga == lette[i])) return false;
  return i == lette.size();
}

// The figures the totals compute, as the header read from the files holds them.
void RipristinaTotaliLetti(const RecTestataDoc& l) {
  RecTestataDoc& t = TestataDoc;
  std::copy(std::begin(l.CodiceIva), std::end(l.CodiceIva), std::begin(t.CodiceIva));
  std::copy(std::begin(l.ImponibileIva), std::end(l.ImponibileIva), std::begin(t.ImponibileIva));
  std::copy(std::begin(l.IvaSlot), std::end(l.IvaSlot), std::begin(t.IvaSlot));
  t.IvaSlotScorporata = l.IvaSlotScorporata;
  t.ImportoContributo = l.ImportoContributo;
  t.ImportoRitenuta = l.ImportoRitenuta;
  t.IvaContributo = l.IvaContributo;
  t.PesoTotale = l.PesoTotale;
  t.Sconto1 = l.Sconto1;
  t.SpeseBolli = l.SpeseBolli;
  t.SpeseVarie = l.SpeseVarie;
  t.TotaleDocumento = l.TotaleDocumento;
  t.TotaleEsente = l.TotaleEsente;
  t.TotaleImponibile = l.TotaleImponibile;
  t.TotaleIva = l.TotaleIva;
  t.TotaleMerce = l.TotaleMerce;
  t.TotaleNegativi = l.TotaleNegativi;
  t.TotaleSconti = l.TotaleSconti;
  t.TrasportoCalcolato = l.TrasportoCalcolato;
}

// What the postings read from a line (the stock and the sold figures, the totals behind the
// statement, the due dates and the cash rows): a change there leaves the posting behind. The
// VAT code and the gift mark change the totals; the warehouse, where the stock moved.
struct RigaAggiornata {
  std::string Codice;
  double Quantita, Prezzo, Sconto1, Sconto2, Sconto3, CodiceIva;
  bool Omaggio;
  int32_t Magazzino;
  bool operator==(const RigaAggiornata&) const = default;
};

std::vector<RigaAggiornata> RigheAggiornate() {
  std::vector<RigaAggiornata> v;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const RecRigaLista& l = r->Riga;
    v.push_back({TogliSpazi(l.Codice), l.Quantita, l.Prezzo, l.Sconto1, static_cast<double>(l.Sconto2),
                 static_cast<double>(l.Sconto3), l.CodiceIva, RigaOmaggio(l.Descrizione), l.CategoriaC});
  }
  return v;
}

// A posted document whose lines were changed (made editable by "Modifica" or by the kind's free
// editing): its postings do not follow, the user is told so and decides. The lines typed stay in
// the list.
bool ConfermaRigheAggiornate(const RecContestoDoc& letto) {
  RecContestoDoc ora;
  SalvaContestoDoc(ora);
  RipristinaContestoDoc(letto);
  const RecChiaveDoc chiave = ChiaveDoc;
  LeggiRecordChiave(false, false);
  const int aggiornamenti = ChiaveDoc.Stato == 'N' ? ChiaveDoc.Aggiornamenti : 0;
  bool cambiate = false;
  if (aggiornamenti != 0) {
    const std::vector<RigaAggiornata> nuove = RigheAggiornate();
    std::string errore;
    LeggiRigheDocumento(true, false, false, errore, false);
    cambiate = RigheAggiornate() != nuove;
    CopiaGrigliaInRighe(false);
  }
  ChiaveDoc = chiave;
  RipristinaContestoDoc(ora);
  if (!cambiate) return true;
  return ChiediSiNo("Il documento è già aggiornato (" + ElencoAggiornamenti(aggiornamenti) +
                    "): questi aggiornamenti non seguiranno le modifiche alle righe. Per correggerli usare prima "
                    "\"Cancella solo gli aggiornamenti\" e poi aggiornare di nuovo. Salvo comunque il documento");
}

EsitoSalva SalvaDaEntrata(const ContestoEntrata& c, int32_t passo) {
  RecEntrataDoc& e = EntrataDoc;
  const RecServiziEntrata& s = ServiziEntrata;
  const int32_t modo = e.ModoSalvataggio;
  const bool venditaPrima = DocumentoVendita();
  bool nuovaCopia = false;
  const std::string guida = PaginaGuidaEntrata(c.Tipo, StatoTestata.DocumentoInModifica);
  // A copy the user does not confirm, or with no series or kind chosen, is not saved over the
  // document being kept: back to the lines.
  auto annullaCopia = [&] {
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    RipristinaContestoDoc(c.Letto);
    return EsitoSalva::Dettaglio;
  };
  if (modo == SALVA_NUOVO) {
    if (!ChiediSiNo("Confermi salvataggio come nuovo doc.")) return annullaCopia();
    nuovaCopia = true;
  } else if (modo == SALVA_BOLLETTARIO) {
    if (!s.ScegliBollettario || !s.ScegliBollettario(DocAttivo.TipoDocAttivo, false)) return annullaCopia();
    nuovaCopia = true;
  } else if (modo == SALVA_ESPORTA) {
    if (!s.ApriEsportaDocumento || !s.ApriEsportaDocumento(guida)) return annullaCopia();
    nuovaCopia = true;
  }
  const bool esportato = nuovaCopia && modo == SALVA_ESPORTA;

  // The checks come before anything is changed: a date the header check corrected goes back to
  // the header, a fifth VAT code back to the lines.
  const CopiaDocumento originale;
  if (s.LeggiTestataDaFinestra && !s.LeggiTestataDaFinestra(true, !esportato)) {
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    RipristinaContestoDoc(c.Letto);
    return EsitoSalva::Testata;
  }
  if (c.Testata2NelDettaglio)
    LeggiTestata2Dettaglio();
  else if (s.LeggiTestata2)
    s.LeggiTestata2();
  CopiaGrigliaInRighe(false);
  // A document that may no longer change (posted) keeps the lines it was read with, whatever
  // its grid shows.
  if (!StatoTestata.DocumentoModificabile && !nuovaCopia) qofattm3::RipristinaRigheLette();
  if ((StatoTestata.DocumentoModificabile || nuovaCopia) && qofattm3::RifiutaIvaFuoriTabella()) {
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    RipristinaContestoDoc(c.Letto);
    return EsitoSalva::Dettaglio;
  }
  if ((StatoTestata.DocumentoModificabile || nuovaCopia) && !RifiutaQuintaAliquota()) {
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    RipristinaContestoDoc(c.Letto);
    return EsitoSalva::Dettaglio;
  }
  if (!nuovaCopia && !e.DocNuovo && StatoTestata.DocumentoModificabile && !ConfermaRigheAggiornate(c.Letto)) {
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    RipristinaContestoDoc(c.Letto);
    return EsitoSalva::Dettaglio;
  }

  // From its first write to the last posting that goes with it the save is one for the copies of
  // the data folder: another station's backup or restore waits for it, or it for them.
  TSalvataggioDocumento salvataggio;
  if (!salvataggio.Attivo()) {
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    RipristinaContestoDoc(c.Letto);
    return EsitoSalva::Dettaglio;
  }
  // Committed quantities: the stored lines' come off first.
  const bool aggiornaImpegnato = AggiornaImpegnatoScelto();
  bool tolto = false;
  if (!nuovaCopia && !e.DocNuovo && c.DocAperto && aggiornaImpegnato && TipoDocImpegnaMerce() && StatoTestata.DocumentoModificabile) {
    ImpegnatoRigheSalvate(true);
    tolto = true;
  }
  if (nuovaCopia)
    RegistraLogDocumento(modo == SALVA_NUOVO ? "Salva come Nuovo doc." : modo == SALVA_BOLLETTARIO ? "Salva su altro bollettario"
                                                                                                     : "Esporta doc.");
  // A copy on the other side keeps a placeholder recipient until the user replaces it.
  if (esportato && venditaPrima != DocumentoVendita()) {
    TestataDoc.CodiceDestinatario = CODICE_DESTINATARIO_DA_SOSTITUIRE;
    ChiaveDoc.CodiceDestinatario = CODICE_DESTINATARIO_DA_SOSTITUIRE;
    TestataDoc.NomeDestinatario = CopiaTesto(kPrefissoSostituire + TestataDoc.NomeDestinatario, 1, 45);
    MostraMessaggio(std::string("Ricordarsi di sostituire il ") + (venditaPrima ? "Cliente" : "Fornitore") +
                    " nel documento creato");
  }
  bool aggiunto = false;
  const auto impegna = [&] {
    if (!StatoChiuso() && aggiornaImpegnato && TipoDocImpegnaMerce() && (nuovaCopia || StatoTestata.DocumentoModificabile)) {
      AggiungiImpegnato();
      RegistraLogDocumento("Incrementa Impegnato");
      aggiunto = true;
    }
  };
  // A save in place commits by the document's own status; a new copy below, once its header is
  // reset, as a document typed anew (the source's being delivered or transferred is not the copy's).
  if (!nuovaCopia) impegna();
  if (nuovaCopia) {
    if (!esportato) DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
    ChiaveDoc.RecordTestata = NESSUN_RECORD;
    ChiaveDoc.RecordRiga = NESSUN_RECORD;
    LeggiProssimoNumero();
    // Another series or kind: its settings from here on (numbering, credit notes).
    if (modo != SALVA_NUOVO) CaricaParametriTipo();
    // An exported copy outside the current year keeps its dates.
    const bool impostaDate = !esportato || DocAttivo.AnnoLavoro == DataOggi.AnnoOggi;
    if (s.InizializzaTestataNuova) {
      s.InizializzaTestataNuova(impostaDate);
    } else {
      // A new copy starts unmarked and dated today.
      AzzeraSegniTestata(TestataDoc);
      if (impostaDate) {
        TestataDoc.GiornoDoc = static_cast<uint16_t>(DataOggi.GiornoOggi);
        TestataDoc.MeseDoc = static_cast<uint16_t>(DataOggi.MeseOggi);
        TestataDoc.AnnoDoc = static_cast<uint16_t>(DataOggi.AnnoOggi);
      }
    }
    // A copy into another series or kind is a document of that series: a credit note (or return
    // note) where its documents are, an invoice (or delivery note) where they are not, as one
    // typed new there. A copy within the series keeps what it was.
    if (modo != SALVA_NUOVO) {
      const uint8_t nota = ParametriDocumento.NotaDiCredito ? 1 : 0;
      if (TestataDoc.NotaCredito != nota) {
        TestataDoc.NotaCredito = nota;
        TestataDoc.NomeDocumento = CopiaTesto(ParametriDocumento.NomeDocumento, 1, 20);
      }
    }
    if (esportato) {
      // An exported copy's dates fall in the working year (29 February becomes the 28th).
      auto anno = [](uint16_t& giorno, uint16_t mese, uint16_t& a) {
        if (a == 0) return;
        a = static_cast<uint16_t>(DocAttivo.AnnoLavoro);
        if (mese == 2 && giorno == 29 && !AnnoBisestile(a)) giorno = 28;
      };
      anno(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    }
    ChiaveDoc.Progressivo = DocAttivo.NumDocAttivo;
    ChiaveDoc.NumeroDoc = TestataDoc.NumeroDoc;
    ChiaveDoc.SegniUscita = TestataDoc.SegniUscita;
    ChiaveDoc.Incassato = TestataDoc.Incassato;
    ChiaveDoc.Aggiornamenti = TestataDoc.Aggiornamenti;
    ChiaveDoc.DataChiave = ChiaveData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    impegna();
  }
  // A stored document left with nothing typed goes back as it was read: settings changed since
  // (prices VAT included, decimals) never recompute what was issued.
  const bool intatto = !nuovaCopia && !e.DocNuovo && !StatoTestata.DocumentoVariato && RigheComeLette();
  if (intatto)
    RipristinaTotaliLetti(c.TestataLetta);
  else if (StatoTestata.DocumentoModificabile || nuovaCopia)
    CalcolaTotaliDocumento();
  if (nuovaCopia) MarcaRiferimentiRighe(ParametriSys.DuplicaDistintaOk);
  if (!nuovaCopia) RipristinaContestoDoc(c.Letto);

  if (!SalvaDocumento(e.DocNuovo || nuovaCopia)) {
    // Nothing reached the files: the quantities go back and the user finds what was typed.
    if (aggiunto) {
      TogliImpegnato();
      RegistraLogDocumento("Decrementa Impegnato");
    }
    RipristinaContestoDoc(c.Letto);
    originale.Ripristina();
    if (tolto) ImpegnatoRigheSalvate(false);
    CopiaGrigliaInRighe(false);
    e.ModoSalvataggio = SALVA_SUL_POSTO;
    return EsitoSalva::Dettaglio;
  }
  e.EsitoSalvataggioDoc = nuovaCopia ? 2 : 1;
  // What follows a save that took place.
  bool distinte = false;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r && !distinte; r = r->Psucc) distinte = r->Riga.DistintaBase < 0;
  if (distinte) {
    DuplicaDistinteRighe();
    SalvaDocumento(false);
  }
  if (s.ImpostazioniContabilizzazione && DocAttivo.TipoDocAttivo == 5) s.ImpostazioniContabilizzazione(true);
  if (!ParametriDocumento.AggListiniInStampa && ParametriDocumento.AggiornaListiniPers > 0)
    AggiornaListinoPersDoc(TestataDoc.CodiceDestinatario, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
  if (!nuovaCopia && s.AvvisaDomandeVuote) s.AvvisaDomandeVuote();
  RegistraLogDocumento(e.DocNuovo || nuovaCopia ? "Ins." : "Mod.");
  StatoTestata.DocumentoVariato = false;
  AggiornaUltimoNumero();
  salvataggio.Finisci();  // the print is a road of its own
  if (passo > 29) {
    const int modoStampa = e.FatturaPAOk ? 4 : 1;
    if (s.StampaDocumentoNumero)
      s.StampaDocumentoNumero(DocAttivo.TipoDocAttivo, DocAttivo.NumDocAttivo, modoStampa);
    else
      FunzioneNonDisponibile();
  }
  return EsitoSalva::Salvato;
}

}  // namespace qofattm3

bool ApriDettaglioDocumento(TipoDocumento tipo, int32_t primoPasso, int32_t destinatario, bool modifica, bool saltaNumero,
                            bool preimposta, bool mostraArticolo, bool piuInserimenti) {
  RecEntrataDoc& e = EntrataDoc;
  const RecServiziEntrata& s = ServiziEntrata;
  RecContestoDoc contestoIniziale;
  SalvaContestoDoc(contestoIniziale);
  e.FatturaPAOk = false;
  e.ModoSalvataggio = SALVA_SUL_POSTO;
  e.DocNuovo = false;
  e.MostraPulsanteArticolo = mostraArticolo;
  StatoTestata.DocumentoVariato = false;
  StatoTestata.ScadenzeVariate = true;
  DocAttivo.TipoDocAttivo = tipo;
  e.DocVendita = DocumentoVendita();

  // Opening a given document is looking at it; a new one (the number window of an insertion) is
  // a change. A user who may only look opens documents locked: nothing is saved or posted. The
  // rights come before the kind's settings are loaded, whose first load writes their file: a
  // refused user leaves the data folder as it was.
  const int area = TrovaModuloDocumento(static_cast<int>(tipo));
  const bool inserimento = !modifica && !saltaNumero;
  if (!ControllaAccesso(area, inserimento, true)) {
    RipristinaContestoDoc(contestoIniziale);
    return false;
  }
  if (s.CaricaParametriTipo) s.CaricaParametriTipo(tipo);
  const bool soloPrima = StatoTestata.SoloConsultazione;
  StatoTestata.SoloConsultazione = AccessoSoloConsultazione(area);
  const bool acquisto = !e.DocVendita;
  if (acquisto) CaricaCodiciScadenzari();
  auto fine = [&](bool salvato) {
    if (acquisto) LiberaCodiciScadenzari();
    StatoTestata.SoloConsultazione = soloPrima;
    RipristinaContestoDoc(contestoIniziale);
    return salvato;
  };
  if (!CaricaArchiviTipo(AArtCliFor7)) return fine(false);
  e.ArchDestinatario = e.DocVendita ? ArchClienti : ArchFornitori;
  e.TitoloDestinatario = e.DocVendita ? "Destinatario" : "Mittente";
  const std::string guida = PaginaGuidaEntrata(tipo, modifica);
  e.NumeroLibero = false;
  if (!saltaNumero &&
      (!s.ChiediNumeroDocumento || s.ChiediNumeroDocumento(modifica, preimposta, piuInserimenti, guida, destinatario) == 0))
    return fine(false);

  TogliModificaTestata();
  // The document is guarded for the whole entry; every path below releases it.
  std::string chiave = CreaChiaveDocumento();
  if (!BloccaFileArchivio(chiave, "Documenti")) return fine(false);
  const bool nuovoDaNumero = !saltaNumero && !modifica && e.NumeroLibero;
  const bool inSerie = piuInserimenti && !saltaNumero && e.InserimentiInSuccessione;
  auto termina = [&](bool salvato) {
    if (inSerie)
      e.DataUltimoDocSerie = CompattaDataValida(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    else
      e.DataUltimoDocSerie = -1;
    SbloccaFileArchivio(chiave);
    return fine(salvato);
  };
  if (!LeggiDocumento()) return termina(false);
  if (nuovoDaNumero && ChiaveDoc.CodiceDestinatario > 0) {
    // Another station saved a document under the number while this one waited for it: the new
    // document goes to the next number found free under its own lock, never over that one. The
    // numbers are tried in turn, so none is left out.
    const int32_t proposto = DocAttivo.NumDocAttivo;
    while (ChiaveDoc.CodiceDestinatario > 0) {
      SbloccaFileArchivio(chiave);
      if (DocAttivo.NumDocAttivo >= NumeroDocMassimo) return fine(false);
      ++DocAttivo.NumDocAttivo;
      chiave = CreaChiaveDocumento();
      if (!BloccaFileArchivio(chiave, "Documenti")) return fine(false);
      AzzeraChiave();
      AzzeraTestata();
      if (!LeggiDocumento()) return termina(false);
    }
    MostraAttenzione("Documento esistente. E' stato modificato il numero del nuovo documento da " +
                     std::to_string(proposto) + " a " + std::to_string(DocAttivo.NumDocAttivo));
  }
  // The number window of a change may still lead to a free number: a new document.
  if (StatoTestata.SoloConsultazione && !saltaNumero && ChiaveDoc.CodiceDestinatario <= 0) {
    ControllaAccesso(area, true, true);
    return termina(false);
  }
  qofattm3::ContestoEntrata c;
  c.Tipo = tipo;
  SalvaContestoDoc(c.Letto);
  const bool dataSerie = inSerie && ChiaveDoc.CodiceDestinatario < 0 && e.DataUltimoDocSerie > 0;
  bool nuovo = false;
  if (!s.ScegliDestinatarioDocumento || !s.ScegliDestinatarioDocumento(e.ArchDestinatario, nuovo, saltaNumero, true))
    return termina(false);
  e.DocNuovo = nuovo;
  if (s.MostraNotaDestinatario) s.MostraNotaDestinatario();
  if (dataSerie) {
    int g = 0, m = 0, a = 0;
    ScompattaData(e.DataUltimoDocSerie, g, m, a);
    TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
    TestataDoc.MeseDoc = static_cast<uint16_t>(m);
    TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
  }

  if (ParametriDocumento.GestisciListiniPers > 0) CaricaListinoPers(TestataDoc.CodiceDestinatario, false);
  ImpostaDettaglioDocumento();
  if (s.MostraTestataDocumento) s.MostraTestataDocumento();
  if (s.AggiornaModificabilita) s.AggiornaModificabilita();
  c.TestataLetta = TestataDoc;
  if (StatoTestata.DocumentoModificabile) CalcolaTotaliDocumento();
  if (s.CaricaTestata2) s.CaricaTestata2();
  // The lines as the files hold them (none for a new document).
  qofattm3::F().RigheLette.clear();
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) qofattm3::F().RigheLette.push_back(r->Riga);
  CaricaGrigliaDettaglio();
  LeggiImpostazioniContabili();
  if (s.AggiornaRiferimentoDocumento) s.AggiornaRiferimentoDocumento();

  int32_t passo = ParametriDocumento.MostraPrimaFinestra || TestataDoc.CodiceDestinatario == CODICE_DESTINATARIO_DA_SOSTITUIRE
                      ? 1
                      : primoPasso;
  const bool testata2Definita = s.Testata2InUso && s.Testata2InUso();
  c.Testata2NelDettaglio = testata2Definita && ParametriDocumento.MostraTestata2;
  const bool testata2Separata = testata2Definita && !ParametriDocumento.MostraTestata2;
  c.DocAperto = !qofattm3::StatoChiuso();

  for (;;) {
    while (passo >= 1 && passo <= 3) {
      if (s.AggiornaModificabilita) s.AggiornaModificabilita();
      if (passo == 1) {
        if (s.ApriTestataDocumento)
          s.ApriTestataDocumento(passo, testata2Separata);
        else
          passo += 2;  // no header window: on to the lines
      } else if (passo == 3 || !testata2Separata) {
        MostraDettaglioDocumento(passo, testata2Definita, ParametriDocumento.MostraTestata2);
      } else if (s.ApriTestata2) {
        s.ApriTestata2(passo);
      } else {
        passo = 3;
      }
      DocAttivo.TipoDocAttivo = tipo;
      e.DocVendita = DocumentoVendita();
    }
    const bool salva = passo > 3 || (passo < 1 && StatoTestata.DocumentoVariato && StatoTestata.DocumentoModificabile &&
                                     ChiediSiNo("Vuoi salvare le modifiche"));
    if (!salva) break;
    if (StatoTestata.SoloConsultazione) {
      // Every save road ("Salva", "Salva ed Esci", the copies, "Stampa") ends here, refused.
      ControllaAccesso(area, true, true);
      break;
    }
    const qofattm3::EsitoSalva esito = qofattm3::SalvaDaEntrata(c, passo);
    if (esito == qofattm3::EsitoSalva::Salvato) return termina(true);
    passo = esito == qofattm3::EsitoSalva::Testata ? 1 : 3;
  }
  if (s.ImpostazioniContabilizzazione && tipo == 5) s.ImpostazioniContabilizzazione(false);
  return termina(false);
}

void AzzeraStatoDettaglio() {
  EntrataDoc = RecEntrataDoc{};
  TotaliGriglia = RecTotaliGriglia{};
  if (qofattm3::finestra) {
    TFormMfat3& f = *qofattm3::finestra;
    f.JvSg.ClearCells();
    f.CentesimoApplicato = false;
    f.CheckBoxBlocca.Checked = false;
    f.CheckBoxCentesimo.Checked = false;
    f.CheckBoxTotaleCompleto.Checked = false;
    f.ImpostaOpzioneRicalcolo(ricalcolaNulla);
  }
  ImpostaSemeCorrezioni(5489u);
  DimenticaLettureRighe();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoDettaglio);

// The bill-of-materials tree of the current row's item.
void TFormMfat3::AlberoRigaDettaglio() {
  const std::string codice = TogliSpazi(static_cast<const TStringGrid&>(JvSg).Cells(colCodice, JvSg.Row));
  ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  if (e) MostraAlberoDistinta(ArchArticoli, e);
}

// The items of the rows, chosen, in the photo catalogue (no printing from here).
void TFormMfat3::CatalogoRigheDettaglio() {
  RecArchivio* a = ArchArticoli;
  if (!a) return;
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
  a->PElemtr = nullptr;
  const int n = ContaRigheUsate();
  for (int r = 1; r <= n; ++r) {
    ELEM* e = CercaArticolo(static_cast<const TStringGrid&>(JvSg).Cells(colCodice, r), 1);
    if (e) e->ValidoSel = true;
  }
  for (ELEM* e = a->PE; e && !a->PElemtr; e = e->Psucc)
    if (e->ValidoSel) a->PElemtr = e;
  if (a->PElemtr) catalogo::MostraCatalogoFoto(a, false);
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
  a->PElemtr = nullptr;
}
