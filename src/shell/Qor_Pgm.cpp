#include "shell/Qor_Pgm.h"

#include <cctype>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "archive/qoglProd.h"
#include "archive/qoglScad.h"
#include "platform/os/Process.h"
#include "common/qoServTab.h"
#include "common/qoVdMulti.h"
#include "common/qoVisAgg.h"
#include "common/qoVisMan.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoParFile.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Layout.h"
#include "masterdata/qoCateg.h"
#include "shell/Qor_PgmForm.h"
#include "shell/Qor_PgmImmagini.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoSavPer.h"
#include "shell/qoDirLav.h"
#include "masterdata/qoCateg.h"
#include "shell/qoDatSys.h"
#include "shell/qoArchst.h"
#include "documents/qoSysFat.h"
#include "documents/qoSceltaCampo.h"
#include "shell/qoSysAzi.h"
#include "shell/qoAbout.h"
#include "shell/qoCntArc.h"
#include "shell/qoVisLog.h"
#include "shell/qoinizia.h"
#include "printing/qoAStGrf.h"
#include "statistics/qoAnagrStatForm.h"
#include "statistics/qoExpTot.h"
#include "statistics/qopStat.h"
#include "statistics/qoStatFatt.h"
#include "statistics/qoStatMag.h"
#include "statistics/qoVarFatt.h"
#include "statistics/qoVarVend.h"
#include "printing/qoAntpSt.h"
#include "printing/qoLegPdp.h"
#include "printing/qoAnStPar.h"
#include "printing/qoStAnag.h"
#include "printing/qoStModuWin.h"
#include "printing/qoStEticWin.h"
#include "printing/qofattst.h"
#include "documents/qoCancDc.h"
#include "warehouse/qoSscForn.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoQtaOrd.h"
#include "transfers/qoRpOrdn.h"
#include "transfers/qoRiepil.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoPnMInvWin.h"
#include "warehouse/qoPnMric.h"
#include "cashjournal/qoRicCat.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qoFrDtPn.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpscsche.h"
#include "cashjournal/qoRegPno.h"
#include "cashjournal/qoTabInP.h"
#include "receivables/qoCreaSc.h"
#include "receivables/qoScScad.h"
#include "receivables/qoScaden.h"
#include "receivables/qoTipiPag.h"
#include "masterdata/qoRsLiPe.h"
#include "masterdata/qoinseriOp.h"
#include "masterdata/qoinseriCodice.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoRiBa.h"
#include "printing/qomodpdp.h"
#include "printing/qoModPdP.h"
#include "documents/qoPrezziRiga.h"
#include "shell/qoServDistinte.h"
#include "printing/qomodpdpBarre.h"
#include "warehouse/qoCanPnM.h"
#include "documents/qoFtDesc.h"
#include "exchange/qoAliqNatura.h"
#include "exchange/qoDocXml.h"
#include "exchange/qoContab.h"
#include "exchange/qoImpDoc.h"
#include "archive/qoServLett.h"
#include "exchange/qoEditor.h"
#include "exchange/qoEmail.h"
#include "common/qoServStampa.h"
#include "exchange/qoScriviLett.h"
#include "transfers/qoTrasfD.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoVenDet.h"

RecServiziAvvio ServiziAvvio;
RecServiziPrincipale ServiziPrincipale;

void RegistraServiziAvvio() {
  RecServiziAvvio& s = ServiziAvvio;
  auto f = [](void (TForm1::*m)()) {
    return [m] {
      if (Form1) (Form1->*m)();
    };
  };
  // The document parameters pick a field of the archive in the structure editor.
  ScegliCampoArchivio = ScegliNumeroCampo;
  ApriDatiSistemaScontrino = [](int solo, int complete) { ApriDatiSistema(solo != 0, complete != 0); };
  // "Modifica" in a category's code table opens the category window.
  ApriCategorie = ApriFinestraCategorie;
  // Cancelled delivery notes and invoices take their movements out of the warehouse journal.
  CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
  // An item recoded in its window carries its new code through the warehouse journals.
  RiscriviCodiceMag = RiscriviCodiceArticoloMag;
  ApriRicercaPnotaMag = ApriFinestraRicercaPnotaMag;
  // Lower layers write a category code with its name.
  FormattaCategoriaCodice = [](int tipo, int n, int modo, std::string& testo) {
    testo = FormattaCategoriaNumeroNome(tipo, n, modo);
  };
  // The document windows read a layout's data-field captions through the printing services.
  RegistraServiziModello();
  RegistraServiziModPdP();
  RegistraServiziLegPdp();
  RegistraStampaGriglia();
  // The detail window's print step opens the print window on its document.
  RegistraServiziFattSt();
  RegistraServiziDocXml();
  ApriEditorLettere = ApriEditorLettereLibero;
  ApriScriviLettere = ApriScriviLettereArchivio;
  ApriEmail = ApriEmailFinestra;
  ApriEmailTesto = ApriEmailTestoFinestra;
  ApriEmailElenco = [](RecArchivio* a, int tutti) { ApriEmailElencoFinestra(a, tutti != 0); };
  RegistraServiziPrezziRiga();
  RegistraServiziDistinte();
  // Data fields draw their barcode part with the printing's own barcodes.
  RegistraCodiciBarre();
  // Layout pictures go to the printer through their pixels.
  RegistraStampaBitmap();
  RegistraServiziEtichette();
  RegistraServiziStAnag();
  RegistraServiziModuli();
  RegistraServiziTesto();
  RoutineComandi.StampaDistinteArticoli = StampaDistinteArticoli;
  ServiziPrezziRiga.RicercaSottoscorta = RicercaSottoscortaFornitore;
  // The account lists of the print window and of the main window's cash-journal box.
  RegistraServiziContiPnota();
  // The main window's sixteen transfer items open the transfer window.
  ServiziTrasferimenti.ApriTrasferimento = ::ApriTrasferimento;
  ServiziTrasferimenti.ApriRiepilogo = ::ApriRiepilogo;
  ServiziTrasferimenti.AzzeraQuantitaOrdinata = ::AzzeraQuantitaOrdinata;
  ServiziTrasferimenti.ApriEvasioneParziale = ::ApriEvasioneParziale;
  ServiziTrasferimenti.ApriRiepilogoArticoli = ::ApriRiepilogoArticoli;
  ServiziTrasferimenti.RicalcolaQuantitaOrdinata = [](int tipo, int aggiorna) { ::RicalcolaQuantitaOrdinata(tipo, aggiorna != 0); };
  ServiziRiepilogo.ApriEstrattoContoElemento = ::ApriEstrattoContoElemento;
  ServiziRiepilogo.ApriRicevuteBancarie = ::ApriRicevuteBancarie;
  ServiziRiepilogo.EsportaContabilita = ::EsportaContabilita;
  ServiziRsLiPe.CaricaParametriTipo = ::CaricaParametriTipo;
  ApriImportaDocumenti = [](int tipo, int) { ApriImportaDocumentiTipo(tipo, ""); };
  ServiziRiepilogo.ApriIncassoDocumento = [](const std::string& rif, const std::string& num, const std::string& data, const std::string& nomi, const std::string& imp, const std::string&, const std::string& inc, bool mod, bool multi, bool diversi, bool cont) { return ApriIncassoDocumento({.Riferimento = rif, .TestoNumero = num, .TestoData = data, .TuttiContabilizzati = cont, .ClientiDiversi = diversi, .Multiplo = multi, .Modifica = mod, .Pagato = inc, .Importo = imp, .Nome = nomi}); };
  ServiziStatistiche.ApriAnalisiPrimaNota = ::ApriAnalisiPrimaNota;
  ServiziStatistiche.ApriAnalisiFatturato = ::ApriAnalisiFatturato;
  ServiziStatistiche.ApriAnalisiArchivio = ::ApriAnalisiArchivio;
  RegistraEsportazioneGriglia();
  ServiziStatistiche.ApriVariazioneVendite = ::ApriVariazioneVendite;
  ServiziStatistiche.ApriVariazioneFatturato = ::ApriVariazioneFatturato;
  ServiziStatistiche.ApriAnalisiMagazzino = ::ApriAnalisiMagazzino;
  RegistraServiziSceltaConto();
  RegistraServiziCodiciMovimento();
  RegistraServiziGruppi();
  RegistraServiziFrameDatPnco();
  RegistraServiziTabellaIncassi();
  ServiziIncassi.ScegliTabellaIncassi = [](const std::string& titolo, const std::string& tabella,
                                           const std::string& attuale, std::string& scelto, bool scegli, bool incassi) {
    scelto = attuale;
    ::ScegliTabellaIncassi(titolo, tabella, scelto, incassi, scegli);
  };
  RegistraServiziPnotaFornitore();
  MostraEstrattoContoElemento = [](RecArchivio* a, ELEM* e) { ApriEstrattoContoElemento(a, e, false, false); };
  ServiziBanco.ApriParametriDettaglio = [](int vendita) { ApriParametriDettaglio(vendita != 0); };
  ServiziBanco.ApriVenditaDettaglio = [](int vendita) { ApriVenditaDettaglio(vendita != 0); };
  ServiziBanco.ApriCaricoProdotti = [](int modo) { ApriCaricoProdotti(modo); };
  s.RiduciFileLog = [] { RiduciFileLog(); };
  s.ApriInventarioMagazzino = ::ApriInventarioMagazzino;
  s.ControllaIntegritaArchivi = [](int daMenu) { ControllaIntegritaArchivi(daMenu != 0); };
  s.ApriDatiSistema = [](int solo, int complete) { ApriDatiSistema(solo != 0, complete != 0); };
  s.ApriDatiAttivita = [](int primo, int solo) { ApriDatiAttivita(primo != 0, solo != 0); };
  s.ApriScadenzario = [](int vedi, int cancella, int periodo) { ApriScadenzario(vedi != 0, cancella != 0, periodo); };
  CreaCodiceScadenza = CreaCodiceScadenzaFinestra;
  ApriScadenze = ApriScadenzeModo;
  s.AggiornaCaptionCategorie = f(&TForm1::AggiornaDidascalieCategorie);
  s.AggiornaMenuArchivi = f(&TForm1::AggiornaMenuArchivi);
  s.RipristinaFinestraPrincipale = [] {
    if (!Form1) return;
    Form1->LeggiGeometriaPrincipale();
    Form1->AggiornaLayout();
    Form1->AggiornaImmagineSfondo();
  };
  s.AggiornaPannelliAvvio = [] {
    if (!Form1) return;
    Form1->PosizionaPulsanteFine();
    Form1->CaricaComboConti();
    Form1->AggiornaMesiPrimaNota();
  };
  s.AggiornaPannelli = [] {
    if (!Form1) return;
    Form1->AggiornaPannelli();
    Form1->AggiornaContoAttivo();
  };
  s.ImpostaContoCombo = [] {
    if (!Form1) return;
    if (!Form1->ComboBox1.Text().empty()) ImpostaContoAttivo(Form1->ComboBox1.Text);
    Form1->AbilitaComandiMese();
    Form1->AggiornaVociEC();
    Form1->AggiornaBarraStato();
  };
  s.AggiornaMenuMultiutenza = f(&TForm1::AggiornaMenuPostazione);
  s.MemorizzaSceltePulsanti = f(&TForm1::SalvaSceltePulsanti);
  s.AggiornaBarraStato = f(&TForm1::AggiornaBarraStato);
  s.AggiornaDopoComando = [] {
    if (!Form1) return;
    Form1->AggiornaMenuArchivi();
    Form1->AggiornaDidascalieCategorie();
  };
  s.ApriCartellaLavoro = [](const std::string& c) { ApriCartellaLavoro(c); };
  s.ApriVersione = [] { ApriVersione(); };
  s.CaricaCategorie = [] { CaricaCategorie(true); };
  // The maker's page of video courses, in the desktop's browser.
  ApriVideoCorsi = [] { ApriPaginaWeb("https://www.qorvane.it/video-corsi", "la pagina dei video corsi"); };
  // The update notes in the rich-text viewer, with its print button.
  ServiziPrincipale.MostraTestoRtf = [](const std::string& file, const std::string& caption) {
    MostraTestoRtf(caption, file, true, false, false);
  };
  // The access log in the log viewer (one registered before, as tests do, is kept).
  if (!MostraFileLogHook) MostraFileLogHook = &MostraFileLog;
}
TForm1* Form1 = nullptr;

namespace Qor_Pgm {
namespace {
TSingleInstance& Guardia() {
  static TSingleInstance g;
  return g;
}

// The present time of day against hour:minute of the settings.
double OraDelGiorno() {
  const TDateTime t = Now();
  return t - static_cast<long long>(t);
}
double OraSalvataggio() { return EncodeTime(ParametriSys.SalvaOra, ParametriSys.SalvaMinuti, 0, 0); }
}  // namespace
}  // namespace Qor_Pgm

std::string PercorsoCopiaUnica() { return PercorsoProgramma("qorvane.lck"); }

bool PrendiCopiaUnica() { return Qor_Pgm::Guardia().Acquire(PercorsoCopiaUnica()); }

void RilasciaCopiaUnica() { Qor_Pgm::Guardia().Release(); }

void ImpostaMarchio(const std::string& fileProgramma) {
  std::string nome = ExtractFileName(fileProgramma);
  for (char& c : nome) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Prodotto = {};
  Prodotto.ProdottoPrincipale = nome.find("TARVO") == std::string::npos;
  if (Prodotto.ProdottoPrincipale) return;
  Prodotto.SiglaProdotto = "TARVO";
  Prodotto.VersioneProdotto = "5";
  Prodotto.TitoloProdotto = "Tarvolia";
  Prodotto.FileIconaProdotto = "Tarvo_v.bmp";
  RecColoriFinestre& c = ColoriFinestre;
  c.ColoreSfondo = 0xF0FBFF;
  c.ColoreGradInizio = 0xF0FBFF;
  c.ColoreGradFine = 0x000080;
  c.ColorePannello = 0xF0FBFF;
  c.ColoreFisso = clBtnFace;
  c.ColoreElenchi = clInfoBk;
  c.ColoreBarraDa = 0x0000BE;
  c.ColoreBarraA = 0x000083;
  c.ColoreNavA = 0x000080;
  c.ColoreNavDa = 0x000080;
  c.ColoreCorpoBarraDa = 0xFFFFFF;
  c.ColoreCorpoBarraA = 0xAAAAEC;
  c.ColoreEvidenzia1 = 0x92A0F8;
  c.ColoreEvidenzia2 = 0xD1E3FC;
}

void ControllaPostazioneDuplicata() {
  if (!Rete.MultiUtenteOk) return;
  if (!ControllaSessioneUtente(Rete.NuovaSessioneOk)) return;
  if (Rete.UscitaRete) {
    if (Form1) Form1->Close();
    return;
  }
  MostraErrore("Codice identificativo utente duplicato");
  Chiama(ServiziAvvio.ApriDatiSistema, 1, 1);
  Chiama(ServiziAvvio.AggiornaBarraStato);
  // The next call checks at once.
  Rete.OraControlloSessione = 0;
  if (ControllaSessioneUtente(Rete.NuovaSessioneOk) && Form1) Form1->Close();
}

void RiarmaSalvataggioOrario() {
  if (Form1) Form1->ArmaSalvataggioOrario(false);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace Qor_Pgm {
namespace {

using F = TForm1;

constexpr DatiFinestra kFinestra{.Nome = "Form1", .Caption = "Qorvista", .Larghezza = 923, .Altezza = 743};

// Top to bottom: band, pages, splitter, side bar and picture, status bar.
constexpr RigaFinestra<F> kControlli[] = {
    // The band above the pages.
    Ctrl<&F::Bevel1>().Allinea(alTop, 12).Con([](TBevel& b) { b.SendToBack(); }),
    Ctrl<&F::PageControl1>()
        .Allinea(alTop, 130)
        .Con([](TPageControl& p) {
          p.TabHeight = 24;
          p.TabWidth = 90;
          p.ActivePageIndex = 0;
        }),
    Ctrl<&F::TabSheet1>("Anagrafica").ConNota(1),
    Ctrl<&F::TabSheet2>("Vendite").ConNota(2),
    // Pages 3 to 8 check, whenever shown (a tab, a menu, the start), that no other running copy
    // took this station's number.
    Ctrl<&F::TabSheet3>("Acquisti").ConNota(3).Al<&TTabSheet::OnShow, &F::TabSheet9Show>(),
    Ctrl<&F::TabSheet4>("E/Conti").ConNota(4).Al<&TTabSheet::OnShow, &F::TabSheet9Show>(),
    Ctrl<&F::TabSheet5>("Magazzino").ConNota(5).Al<&TTabSheet::OnShow, &F::TabSheet9Show>(),
    // "P.nota" also brings its account box up to date.
    Ctrl<&F::TabSheet6>("P.nota").ConNota(6).Al<&TTabSheet::OnShow, &F::TabSheet6Show>(),
    Ctrl<&F::TabSheet7>("Scadenze").ConNota(7).Al<&TTabSheet::OnShow, &F::TabSheet9Show>(),
    Ctrl<&F::TabSheet8>("Analisi").ConNota(8).Al<&TTabSheet::OnShow, &F::TabSheet9Show>(),
    Ctrl<&F::Splitter1>().Allinea(alTop, 12).Con([](TSplitter& s) {
      s.StartColor = ColoriFinestre.ColoreBarraDa;
      s.EndColor = ColoriFinestre.ColoreBarraA;
    }),
    Ctrl<&F::StatusBar1>()
        .Allinea(alBottom, 22)
        .Con([](TStatusBar& s) {
          s.Font.Name = "Arial";
          s.Font.Size = 9;  // 12 pixels
          s.Font.Color = clBlue;
          s.Panels.assign(4, TStatusPanel{});
        })
        .Al<&TControl::OnDblClick, &F::StatusBar1DblClick>(),
    Ctrl<&F::Panel2>().Allinea(alClient).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::PanelMenuVert>().Allinea(alLeft, 192).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::JvOutlookBar1>()
        .Allinea(alClient)
        .Con([](TOutlookBar& b) { b.PageButtonHeight = 21; })
        .Al<&TOutlookBar::OnCustomDraw, &F::DoCustomDraw>()
        .Al<&TOutlookBar::OnPageChange, &F::JvOutlookBar1PageChange>(),
    Ctrl<&F::Panel1>().Su<&F::Panel2>().Allinea(alClient).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::JvGradient1>().Allinea(alClient).Con([](TGradient& g) {
      g.StartColor = ColoriFinestre.ColoreGradInizio;
      g.EndColor = ColoriFinestre.ColoreSfondo;
    }),
    Ctrl<&F::Image1>().Allinea(alClient).Con([](TImage& i) {
      i.Stretch = true;
      i.Center = true;
      i.Transparent = true;
    }),
    // Label, exit button and logo stand above the gradient and the picture that fill the panel;
    // the button and the logo take their corners once the panel has its size.
    Ctrl<&F::Label_Luso>("-", 8, 4, 8, 13).Con([](TLabel& l) { l.BringToFront(); }),
    Ctrl<&F::BitBtn1>("F i n e")
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) {
          // Chosen with the mouse only: the keyboard never lands on it unseen.
          b.TabStop = false;
          b.Width = 100;
          b.Height = 36;
          b.Glyph = std::make_shared<TPicture>();
          b.Glyph->Assign(DisegnaGlifoUscita(20));
          b.BringToFront();
        })
        .Clic<&F::BitBtn1Click>(),
    Ctrl<&F::ImageLogo>().Ancora(akLeft | akBottom).Con([](TImage& i) {
      i.Picture = std::make_shared<TPicture>();
      i.Picture->Assign(DisegnaLogo());
      i.Width = i.Picture->Width();
      i.Height = i.Picture->Height();
      i.Transparent = true;
      i.BringToFront();
    }),
};

}  // namespace
}  // namespace Qor_Pgm

TForm1::TForm1() : TForm("TForm1") {
  // The window places itself from its own position file.
  RememberPlacement = false;
  Menu = &MainMenu1;
  Color = ColoriFinestre.ColoreSfondo;
  HelpContext = 11;
  DisponiFinestra(*this, Qor_Pgm::kFinestra, Qor_Pgm::kControlli);
  // Every page brings its group headers up to date when shown ("P.nota" through its own handler;
  // pages 3 to 8 check the station's number first, TabSheet9Show).
  for (TTabSheet* p : {&TabSheet1, &TabSheet2})
    p->OnShow = [this](TObject*) { AggiornaIntestazioniPagine(); };
  Splitter1.OnMoved = [this](TObject*) { UltPgm.AltezzaPagine = PageControl1.Height; };
  DisegnaImmaginiPulsanti(ImageList1, 20);
  DisegnaImmaginiPulsanti(ImageList2, 16);
  CreaComandi();
  Realign();
  PosaPulsanteFine(8);
  Timer1.Enabled = false;
  Timer1.Interval = 300000;
  Timer1.OnTimer = Evento(this, &TForm1::Timer1Timer);
  OnShow = Evento(this, &TForm1::FormShow);
  OnActivate = Evento(this, &TForm1::FormActivate);
  OnClose = Evento(this, &TForm1::FormClose);
  OnResize = Evento(this, &TForm1::FormResize);
  OnPaint = Evento(this, &TForm1::FormPaint);
  Form1 = this;
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::AbilitaMenuPrincipali(bool abilita) {
  for (int i = 0; i < MainMenu1.Items.Count(); ++i) MainMenu1.Items.Items(i)->Enabled = abilita;
}

TTabSheet* TForm1::PaginaDiTag(int n) {
  for (int i = 0; i < PageControl1.PageCount(); ++i)
    if (PageControl1.Pages(i)->Tag == n) return PageControl1.Pages(i);
  return &TabSheet1;
}

void TForm1::ScegliPaginaIniziale() {
  if (ParametriSys.MenuIconeIniziale > 0) {
    UltPgm.PaginaAttiva = ParametriSys.MenuIconeIniziale;
    UltPgm.PaginaBarraAttiva = ParametriSys.MenuIconeIniziale - 1;
  }
  // Tag 1 ("Anagrafica") for any value that is no page.
  PageControl1.ActivePage = PaginaDiTag(UltPgm.PaginaAttiva >= 2 && UltPgm.PaginaAttiva <= 8 ? UltPgm.PaginaAttiva : 1);
  if (UltPgm.PaginaBarraAttiva < 0 || UltPgm.PaginaBarraAttiva >= NumeroPagineBarra) UltPgm.PaginaBarraAttiva = 1;
  PaginaBarraMostrata = UltPgm.PaginaBarraAttiva;
  // The bar opens on that page too (it stood on its first page whatever was kept).
  JvOutlookBar1.ActivePageIndex = PaginaBarraMostrata;
}

void TForm1::ArmaSalvataggioOrario(bool soloSePrima) {
  TimerSalvataggioArmato =
      ParametriSys.SalvaOraOk && (!soloSePrima || Qor_Pgm::OraDelGiorno() <= Qor_Pgm::OraSalvataggio());
  Timer1.Enabled = TimerSalvataggioArmato && ParametriSys.SalvaOraOk;
}

void TForm1::FormCreate(TObject*) {
  DeleteFile(PercorsoProgramma(CreaNomeLogAvvio()));
  ScriviLogAvvio("Create-Inizio");
  if (!PrendiCopiaUnica()) {
    MostraMessaggio("Esiste già una copia in esecuzione");
    Rete.UscitaRete = true;
    return;
  }
  ImpostaMarchio(Application->ExeName);
  EsisteFileInstallazione();
  if (!Prodotto.ProdottoPrincipale) BitBtn1.Glyph.reset();
  Caption = Prodotto.TitoloProdotto;
  Color = ColoriFinestre.ColoreSfondo;
  Panel1.Color = ColoriFinestre.ColoreSfondo;
  Splitter1.StartColor = ColoriFinestre.ColoreBarraDa;
  Splitter1.EndColor = ColoriFinestre.ColoreBarraA;

  MostraAttesa("Avvio programma");
  ScriviLogAvvio("Create-IniziaDatiProgr");
  IniziaDatiProgr();
  if (Rete.UscitaRete) {
    ChiudiAttesa();
    return;
  }
  if (!Avvio.AvvisiScrittura.empty()) {
    std::string testo;
    for (const std::string& a : Avvio.AvvisiScrittura) testo += a + ".\n";
    MostraMessaggio("Attenzione: " + testo + "Le modifiche ai dati e alle impostazioni non potranno essere salvate.");
  }
  Chiama(ServiziAvvio.AggiornaCaptionCategorie);
  if (ParametriSys.SalvaAvvioOk) EseguiSalvataggioPeriodico();
  ArmaSalvataggioOrario(true);
  ScegliPaginaIniziale();
  Chiama(ServiziAvvio.AggiornaMenuArchivi);
  ScriviLogAvvio("Create-Fine");
}

void TForm1::FormShow(TObject*) {
  ScriviLogAvvio("Show-Inizio");
  if (Rete.UscitaRete) {
    Close();
    return;
  }
  Chiama(ServiziAvvio.RipristinaFinestraPrincipale);
  Chiama(ServiziAvvio.AggiornaPannelliAvvio);
  AbilitaMenuPrincipali(false);
  if (!ChiediAccessoUtente(false)) {
    ChiudiAttesa();
    Close();
    return;
  }
  AbilitaMenuPrincipali(true);
  // The station counts as connected from its start (a restore or an archive sort at another
  // station warns of it), not from the first page of the main window it shows.
  ControllaPostazioneDuplicata();
  ScriviLogAvvio("Show-dopo Controlla Accesso");
  if (UltScadenze.ScadenzeAvvioOk) Chiama(ServiziAvvio.ApriScadenzario, 1, 0, 4);
  Chiama(ServiziAvvio.AggiornaMenuArchivi);
  const bool server = !Rete.MultiUtenteOk || Rete.PrimaPostazioneOk;
  if (server) {
    // The first start of an installation skips the integrity check.
    if (UltPgm.IntegritaAvviata)
      Chiama(ServiziAvvio.ControllaIntegritaArchivi, 0);
    else
      UltPgm.IntegritaAvviata = true;
    if (!UltPgm.PnotaMagConvertita) {
      ConvertiPnotaMagAnni();
      UltPgm.PnotaMagConvertita = true;
    }
  }
  ScriviLogAvvio("Show-dopo Controlla Dati");
  Chiama(ServiziAvvio.AggiornaPannelli);
  Chiama(ServiziAvvio.ImpostaContoCombo);
  ChiudiAttesa();
  if (Rete.StatoInstallazione == 2) {
    // All three settings files exist after the first start. The preferences are written as they
    // stand (reading them back would lose what this start set in them).
    SalvaParametriUltima();
    CaricaParametriMulti();
    SalvaParametriMulti();
    CaricaParametriSys();
    SalvaParametriSys();
    AggiornaFileScadenzari();
  }
  // An installation of an earlier version may still give code 0 the nature N1.
  ProponiAliquoteNatura();
  // The initial stock valuation of the years 2013 and 2014, once, without a search.
  if (!ValutazioneFatta && (DataOggi.AnnoOggi == 2013 || DataOggi.AnnoOggi == 2014) && server && ArchArticoli &&
      ArchArticoli->NUM_EL_ARCH > 3 && ServiziAvvio.ApriInventarioMagazzino) {
    const std::string cartella = IncludeTrailingPathDelimiter(RisolviCartella(Cartelle.CartellaPnotaMag));
    if (!FileExists(cartella + "PnotaMag13.q") && !FileExists(cartella + "PnotaMag14.q")) {
      ValutazioneFatta = true;
      const bool ricerca = ParametriSys.RicercaArticoliMagOk;
      ParametriSys.RicercaArticoliMagOk = false;
      ServiziAvvio.ApriInventarioMagazzino(1, 0, 1, 0);
      ParametriSys.RicercaArticoliMagOk = ricerca;
    }
  }
  Chiama(ServiziAvvio.RiduciFileLog);
  ScriviLogAvvio("Show-Fine");
}

void TForm1::FormActivate(TObject*) {
  ScriviLogAvvio("Activate-Inizio");
  PosaTastiera();
  Chiama(ServiziAvvio.AggiornaCaptionCategorie);
  if (Rete.UscitaRete) return;
  Chiama(ServiziAvvio.AggiornaMenuMultiutenza);
  if (PrimaAttivazione) {
    PrimaAttivazione = false;
    MostraAttesa("Inizio");
    ChiudiAttesa();
    if (UltPgm.DistinteDaConvertire && (!Rete.MultiUtenteOk || Rete.PrimaPostazioneOk)) {
      UltPgm.DistinteDaConvertire = false;
      ConvertiDistintaBase();
    }
    // The company data asked once after an installation; the marker stays until that window
    // can open.
    const std::string datiUtente = PercorsoProgramma("DatiUtente.txt");
    if (FileExists(datiUtente) && ServiziAvvio.ApriDatiAttivita) {
      ServiziAvvio.ApriDatiAttivita(1, 0);
      Chiama(ServiziAvvio.AggiornaDopoComando);
      DeleteFile(datiUtente);
    }
    if (UltPgm.MostraVersioneAvvio) Chiama(ServiziAvvio.ApriVersione);
  }
  ScriviLogAvvio("Activate-Fine");
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  ScriviLogAvvio("Close-Inizio");
  if (Rete.UscitaRete || ChiusuraFatta) return;
  ChiusuraFatta = true;
  Timer1.Enabled = false;
  if (ParametriSys.SalvaUscitaOk) EseguiSalvataggioPeriodico();
  Chiama(ServiziAvvio.MemorizzaSceltePulsanti);
  UltPgm.AltezzaPagine = PageControl1.Height;
  if (TTabSheet* p = PageControl1.ActivePage) UltPgm.PaginaAttiva = static_cast<int>(p->Tag);
  UltPgm.PaginaBarraAttiva = PaginaBarraMostrata;
  TerminaProgramma();
  ScriviFilePosizione(Name, Width, Height, Top, Left, 0);
  ScriviLogAvvio("Close-Fine");
}

void TForm1::Timer1Timer(TObject*) {
  if (!TimerSalvataggioArmato || Qor_Pgm::OraDelGiorno() < Qor_Pgm::OraSalvataggio()) return;
  TimerSalvataggioArmato = false;
  Timer1.Enabled = false;
  EseguiSalvataggioPeriodico();
}

void TForm1::BitBtn1Click(TObject*) { Close(); }

void TForm1::PosaTastiera() {
  // The keyboard rests on the page tabs, where Enter does nothing and the focus frame shows: never
  // on "F i n e" unseen, where the next Enter typed for another window would end the program.
  if (ActiveControl && ActiveControl != &BitBtn1 && ActiveControl->CanFocus()) return;
  if (PageControl1.CanFocus())
    PageControl1.SetFocus();
  else if (JvOutlookBar1.CanFocus())
    JvOutlookBar1.SetFocus();
  else if (ActiveControl == &BitBtn1)
    ActiveControl = nullptr;
}

void TForm1::TabSheet9Show(TObject*) {
  ControllaPostazioneDuplicata();
  AggiornaIntestazioniPagine();
}
