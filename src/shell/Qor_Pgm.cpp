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
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/os/SingleInstance.h"
#include "masterdata/qoCateg.h"
#include "shell/Qor_PgmForm.h"
#include "shell/Qor_PgmImmagini.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoSavPer.h"
#include "shell/qoDirLav.h"
#include "masterdata/qoCateg.h"
#include "shell/qoDatSys.h"
#include "shell/qoArchst.h"
#include "documents/qoSceltaCampo.h"
#include "shell/qoSysAzi.h"
#include "shell/qoAbout.h"
#include "shell/qoCntArc.h"
#include "shell/qoVisLog.h"
#include "shell/qoinizia.h"
#include "printing/qoAntpSt.h"
#include "printing/qofattst.h"
#include "documents/qoCancDc.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoPnMric.h"
#include "cashjournal/qoPnotCombo.h"
#include "printing/qomodpdp.h"
#include "printing/qoModPdP.h"
#include "documents/qoPrezziRiga.h"
#include "printing/qomodpdpBarre.h"
#include "warehouse/qoCanPnM.h"
#include "documents/qoFtDesc.h"
#include "exchange/qoDocXml.h"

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
  // "Modifica" in a category's code table opens the category window.
  ApriCategorie = ApriFinestraCategorie;
  // Cancelled delivery notes and invoices take their movements out of the warehouse journal.
  CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
  ApriRicercaPnotaMag = ApriFinestraRicercaPnotaMag;
  // Lower layers write a category code with its name.
  FormattaCategoriaCodice = [](int tipo, int n, int modo, std::string& testo) {
    testo = FormattaCategoriaNumeroNome(tipo, n, modo);
  };
  // The document windows read a layout's data-field captions through the printing services.
  RegistraServiziModello();
  RegistraServiziModPdP();
  // The detail window's print step opens the print window on its document.
  RegistraServiziFattSt();
  RegistraServiziDocXml();
  RegistraServiziPrezziRiga();
  // Data fields draw their barcode part with the printing's own barcodes.
  RegistraCodiciBarre();
  // Layout pictures go to the printer through their pixels.
  RegistraStampaBitmap();
  // The account lists of the print window and of the main window's cash-journal box.
  RegistraServiziContiPnota();
  s.RiduciFileLog = [] { RiduciFileLog(); };
  s.ControllaIntegritaArchivi = [](int daMenu) { ControllaIntegritaArchivi(daMenu != 0); };
  s.ApriDatiSistema = [](int solo, int complete) { ApriDatiSistema(solo != 0, complete != 0); };
  s.ApriDatiAttivita = [](int primo, int solo) { ApriDatiAttivita(primo != 0, solo != 0); };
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
  ApriVideoCorsi = [] { ShellOpen("https://www.qorvane.it/video-corsi"); };
  // The update notes in the rich-text viewer, with its print button.
  ServiziPrincipale.MostraTestoRtf = [](const std::string& file, const std::string& caption) {
    MostraTestoRtf(caption, file, true, false, false);
  };
  // The access log in the log viewer (one registered before, as tests do, is kept).
  if (!MostraFileLogHook) MostraFileLogHook = &MostraFileLog;
}
TForm1* Form1 = nullptr;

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

std::string PercorsoCopiaUnica() { return PercorsoProgramma("qorvane.lck"); }

bool PrendiCopiaUnica() { return Guardia().Acquire(PercorsoCopiaUnica()); }

void RilasciaCopiaUnica() { Guardia().Release(); }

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

TForm1::TForm1() : TForm("TForm1") {
  Name = "Form1";
  Caption = "Qorvista";
  // The window places itself from its own position file.
  RememberPlacement = false;
  Position = poDesigned;
  Menu = &MainMenu1;
  SetClientSize(923, 743);
  Color = ColoriFinestre.ColoreSfondo;
  HelpContext = 11;

  Bevel1.Align = alTop;
  Bevel1.Height = 12;
  Bevel1.SendToBack();  // the band above the pages
  PageControl1.Align = alTop;
  PageControl1.Height = 130;
  PageControl1.TabHeight = 24;
  PageControl1.TabWidth = 90;
  const char* titoli[] = {"Anagrafica", "Vendite", "Acquisti", "E/Conti", "Magazzino", "P.nota", "Scadenze", "Analisi"};
  TTabSheet* pagine[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,
                         &TabSheet5, &TabSheet6, &TabSheet7, &TabSheet8};
  for (int i = 0; i < 8; ++i) {
    pagine[i]->Caption = titoli[i];
    pagine[i]->Tag = i + 1;
    pagine[i]->OnShow = [this](TObject*) { AggiornaIntestazioniPagine(); };
  }
  // The duplicate-station check of pages 3 to 8 runs on the user's change of page
  // (PageControl1Change); "P.nota" also brings its account box up to date.
  TabSheet6.OnShow = Evento(this, &TForm1::TabSheet6Show);
  PageControl1.ActivePageIndex = 0;
  PageControl1.OnChange = Evento(this, &TForm1::PageControl1Change);
  Splitter1.Align = alTop;
  Splitter1.Height = 12;
  Splitter1.StartColor = ColoriFinestre.ColoreBarraDa;
  Splitter1.EndColor = ColoriFinestre.ColoreBarraA;
  Splitter1.OnMoved = [this](TObject*) { UltPgm.AltezzaPagine = PageControl1.Height; };
  StatusBar1.Align = alBottom;
  StatusBar1.Height = 22;
  StatusBar1.Font.Name = "Arial";
  StatusBar1.Font.Size = 9;  // 12 pixels
  StatusBar1.Font.Color = clBlue;
  StatusBar1.ParentFont = false;
  StatusBar1.Panels.assign(4, TStatusPanel{});
  StatusBar1.OnDblClick = Evento(this, &TForm1::StatusBar1DblClick);
  Panel2.Align = alClient;
  Panel2.BevelOuter = bvNone;
  PanelMenuVert.Align = alLeft;
  PanelMenuVert.Width = 192;
  PanelMenuVert.BevelOuter = bvNone;
  JvOutlookBar1.Align = alClient;
  JvOutlookBar1.PageButtonHeight = 21;
  JvOutlookBar1.OnCustomDraw = Evento(this, &TForm1::DoCustomDraw);
  JvOutlookBar1.OnPageChange = Evento(this, &TForm1::JvOutlookBar1PageChange);
  Panel1.SetParent(&Panel2);
  Panel1.Align = alClient;
  Panel1.BevelOuter = bvNone;
  JvGradient1.Align = alClient;
  JvGradient1.StartColor = ColoriFinestre.ColoreGradInizio;
  JvGradient1.EndColor = ColoriFinestre.ColoreSfondo;
  Image1.Align = alClient;
  Image1.Stretch = true;
  Image1.Center = true;
  Image1.Transparent = true;
  Label_Luso.Caption = "-";
  Label_Luso.SetBounds(8, 4, 8, 13);
  BitBtn1.Caption = "F i n e";
  BitBtn1.Anchors = akRight | akBottom;
  BitBtn1.OnClick = Evento(this, &TForm1::BitBtn1Click);
  // Above the gradient and the picture that fill the panel.
  Label_Luso.BringToFront();
  BitBtn1.BringToFront();
  DisegnaImmaginiPulsanti(ImageList1, 20);
  DisegnaImmaginiPulsanti(ImageList2, 16);
  BitBtn1.Glyph = std::make_shared<TPicture>();
  BitBtn1.Glyph->Assign(DisegnaGlifoUscita(20));
  ImageLogo.Picture = std::make_shared<TPicture>();
  ImageLogo.Picture->Assign(DisegnaLogo());
  ImageLogo.Transparent = true;
  ImageLogo.Anchors = akLeft | akBottom;
  ImageLogo.BringToFront();
  CreaComandi();
  Realign();
  BitBtn1.SetBounds(Panel1.Width - 100 - 8, Panel1.Height - 36 - 8, 100, 36);
  ImageLogo.SetBounds(8, Panel1.Height - ImageLogo.Picture->Height() - 8, ImageLogo.Picture->Width(),
                      ImageLogo.Picture->Height());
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
  TimerSalvataggioArmato = ParametriSys.SalvaOraOk && (!soloSePrima || OraDelGiorno() <= OraSalvataggio());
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
  if (!TimerSalvataggioArmato || OraDelGiorno() < OraSalvataggio()) return;
  TimerSalvataggioArmato = false;
  Timer1.Enabled = false;
  EseguiSalvataggioPeriodico();
}

void TForm1::BitBtn1Click(TObject*) { Close(); }

void TForm1::PageControl1Change(TObject*) {
  TTabSheet* p = PageControl1.ActivePage;
  if (p && p->Tag >= 3 && p->Tag <= 8) ControllaPostazioneDuplicata();
}
