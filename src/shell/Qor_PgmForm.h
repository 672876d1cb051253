#pragma once
// The main window (tests reach its controls through this header). Here are the parts that
// start-up and shutdown use: the menu bar's eleven top menus, the timer of the timed backup, the
// exit button and the page control of the eight icon pages (Tag 1 to 8). The rest of the window
// (tool buttons, side bar, status bar, the menus' commands) is added to this class.
#include <map>
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "shell/Qor_PgmComandi.h"

class TForm1 : public TForm {
 public:
  TForm1();
  ~TForm1() override;

  TMainMenu MainMenu1{this};
  // The top menus, in the menu bar's order.
  TMenuItem* Anagrafica1 = nullptr;  // "&Anagrafica"
  TMenuItem* Vendite1 = nullptr;     // "&Vendite"
  TMenuItem* Acquisti1 = nullptr;    // "A&cquisti"
  TMenuItem* EConti1 = nullptr;      // "&E/Conti"
  TMenuItem* Magazzino1 = nullptr;   // "&Magazzino"
  TMenuItem* PNota1 = nullptr;       // "&P. nota"
  TMenuItem* Scadenze1 = nullptr;    // "&Scadenze"
  TMenuItem* Analisi1 = nullptr;     // "A&nalisi"
  TMenuItem* Archivi1 = nullptr;     // "A&rchivi"
  TMenuItem* Utilita1 = nullptr;     // "&Utilità"
  TMenuItem* Help1 = nullptr;        // "&Help"
  TMenuItem* VideoIntroduttivo1 = nullptr;   // "Video Introduttivo"
  TMenuItem* ManualeinPDF1 = nullptr;        // the PDF manual
  TMenuItem* Caratteristiche1 = nullptr;     // "Caratteristiche del programma"

  TPanel Panel1{this};  // the picture panel
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Anagrafica", Tag 1
  TTabSheet TabSheet2{&PageControl1};  // "Vendite", Tag 2
  TTabSheet TabSheet3{&PageControl1};  // "Acquisti", Tag 3
  TTabSheet TabSheet4{&PageControl1};  // "E/Conti", Tag 4
  TTabSheet TabSheet5{&PageControl1};  // "Magazzino", Tag 5
  TTabSheet TabSheet6{&PageControl1};  // "P.nota", Tag 6
  TTabSheet TabSheet7{&PageControl1};  // "Scadenze", Tag 7
  TTabSheet TabSheet8{&PageControl1};  // "Analisi", Tag 8
  TBitBtn BitBtn1{&Panel1};  // "F i n e"
  TTimer Timer1{this};    // the timed backup, every five minutes

  // The side bar's pages: their number and the one shown.
  int NumeroPagineBarra = 8;
  int PaginaBarraMostrata = 0;

  // The rest of the window, top to bottom: band, pages, splitter, side bar and picture, status bar.
  TBevel Bevel1{this};
  TSplitter Splitter1{this};
  TPanel Panel2{this};
  TPanel PanelMenuVert{&Panel2};
  TOutlookBar JvOutlookBar1{&PanelMenuVert};
  TGradient JvGradient1{&Panel1};
  TImage Image1{&Panel1};
  TLabel Label_Luso{&Panel1};
  TStatusBar StatusBar1{this};
  TImageList ImageList1{this};  // tool buttons
  TImageList ImageList2{this};  // side-bar buttons
  // One tool bar and one header per page (index = Tag - 1).
  TToolBar* Barre[8] = {};
  THeaderControl* Intestazioni[8] = {};
  // The page pop-ups of kept choices.
  TPopupMenu PopupMenu_vend{this};
  TPopupMenu PopupMenu_acqu{this};
  TPopupMenu PopupMenu_vert{this};
  std::vector<TMenuItem*> VociOrizzontali;  // Vendita1v .. Fatture4a, in the kept string's order
  std::vector<TMenuItem*> VociVerticali;    // vVendita .. aFatture
  TComboBox ComboBox1{this};  // the active account on the "P.nota" page

  // Every menu item by its path of captions without "&" ("Utilità/Sblocca Archivi").
  std::map<std::string, TMenuItem*> Voci;
  TMenuItem* Voce(const std::string& percorso) const;
  // Every tool button by page Tag and caption ("2/Nuovo" is the first "Nuovo" of "Vendite").
  std::vector<std::pair<std::string, TToolButton*>> Pulsanti;
  TToolButton* Pulsante(int tag, const std::string& caption, int n = 0) const;

  // The refreshes of the window.
  void AggiornaDidascalieCategorie();
  void AggiornaTitoloFinestra();
  void AggiornaMenuArchivi();
  void AggiornaMenuQuartoArchivio();
  void AggiornaMenuPostazione();
  void AggiornaPannelli();
  void AggiornaBarraStato();
  void AggiornaMesiPrimaNota();
  void AggiornaPulsantiPagine();
  void AggiornaIntestazioniPagine();
  void AggiornaBarraVerticale();
  void AggiornaLayout();
  void AggiornaMenuTabelle();
  void AggiornaVociEC();
  // The cash-journal page: the accounts in ComboBox1, the active account's caption, the commands
  // of the month that a single-card account does not have.
  void CaricaComboConti();
  void MostraContoAttivo(const std::string& conto);
  void AggiornaContoAttivo();
  void AbilitaComandiMese();
  // The refreshes after a command: the active account's caption and the month commands; the
  // archive menus, then those.
  void AggiornaContoEMesi();
  void AggiornaMenuEConto();
  void ComboBox1Change(TObject* Sender);
  void ScegliContoClick(TObject* Sender);
  void TabSheet6Show(TObject* Sender);
  void TabSheet9Show(TObject* Sender);
  // Puts the keyboard on a control where Enter does no harm (the page tabs), unless it is on one.
  void PosaTastiera();
  // The picture panel: exit button and logo at its margins, the background picture.
  void PosizionaPulsanteFine();
  // "F i n e" and the logo at the panel's bottom corners, margine pixels in.
  void PosaPulsanteFine(int margine);
  void AggiornaImmagineSfondo();
  TImage ImageLogo{&Panel1};
  int AltezzaSfondoCaricato = -1;  // Image1's height at the last load of the background
  enum TSfondo { sfNessuno, sfPng, sfJpeg } TipoSfondoCaricato = sfNessuno;
  void LeggiSceltePulsanti();
  void SalvaSceltePulsanti();
  void LeggiGeometriaPrincipale();
  void ApriDatiSistemaPrincipale(int a, int b);
  void ApriDatiAttivitaMenu();
  void ImpostaPulsanteBarra(int pagina, int pulsante, const std::string& caption, bool abilitato, int immagine);
  void DoCustomDraw(TObject* Sender, TCanvas& Canvas, TRect R, TBarDrawStage Stage, int Index, bool Down,
                    bool& DefaultDraw);
  void FormResize(TObject* Sender);
  void FormPaint(TObject* Sender);
  void StatusBar1DblClick(TObject* Sender);
  void JvOutlookBar1PageChange(TObject* Sender);
  void Vendita1vClick(TObject* Sender);
  void vVenditaClick(TObject* Sender);
  void MettiInPausaClick(TObject* Sender);
  void SbloccaArchiviClick(TObject* Sender);
  // The category version last shown in the captions.
  int VersioneCategorieVista = -1;
  // Builds the menus, the tool bars and the side bar.
  void CreaComandi();
  // The table of commands (Qor_PgmComandi.h): every menu item's row, run by its handler.
  std::vector<ComandoPrincipale> Comandi;
  const ComandoPrincipale* Comando(const std::string& percorso) const;
  void CreaTabellaComandi();
  void EseguiComando(const ComandoPrincipale& c);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer1Timer(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

  // The top menus all on or all off (the login at start keeps them off).
  void AbilitaMenuPrincipali(bool abilita);
  // The page whose Tag is n (any other value the first page).
  TTabSheet* PaginaDiTag(int n);
  // The first page and side-bar page of the start (MenuIconeIniziale or the last close).
  void ScegliPaginaIniziale();
  // Arms the timed backup for today: at start only before the set time, from the settings
  // window whatever the time.
  void ArmaSalvataggioOrario(bool soloSePrima);

  bool PrimaAttivazione = true;
  bool TimerSalvataggioArmato = false;
  bool ValutazioneFatta = false;  // the initial stock valuation of this run
  bool ChiusuraFatta = false;     // FormClose ran
};

// The main window of the run (null before its creation and after it is freed).
extern TForm1* Form1;
