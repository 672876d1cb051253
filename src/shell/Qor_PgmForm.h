#pragma once
// The main window (tests reach its controls through this header). Here are the parts that
// start-up and shutdown use: the menu bar's eleven top menus, the timer of the timed backup, the
// exit button and the page control of the eight icon pages (Tag 1 to 8). The rest of the window
// (tool buttons, side bar, status bar, the menus' commands) is added to this class.
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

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

  // The side bar's pages: their number and the one shown (the side bar itself comes with the
  // main window's commands).
  int NumeroPagineBarra = 8;
  int PaginaBarraMostrata = 0;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer1Timer(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void PageControl1Change(TObject* Sender);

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
