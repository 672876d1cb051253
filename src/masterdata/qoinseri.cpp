// The element entry window: its making, the rows and pages built from the field definitions, the
// split of a record text into the grids and its assembly again, saving and deleting. The commands
// of the tool bar and menus are in qoinseriCmd.cpp.
#include "masterdata/qoinseri.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoinseriForm.h"
#include "platform/os/Beep.h"
#include "platform/os/QorFile.h"

RecControlliInser ControlliInser;
TFormInser* FormInser = nullptr;

namespace {
std::unique_ptr<TFormInser> finestraResidente;

bool CampoOk(const RecArchivio* a, int campo) { return a && ControllaNumCampo(campo, a->Arita); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The hooks, with what the window does while none is registered.

void ControllaCampoCorrente(TFormInser& f, bool avanza, bool segnaModificato) {
  if (ControlliInser.ControllaCampoCorrente) {
    ControlliInser.ControllaCampoCorrente(f, avanza, segnaModificato);
    return;
  }
  const int r = f.StringGridk2.Row;
  if (r < 0 || r >= f.StringGridk2.RowCount) return;
  const std::string v = TogliSpazi(TogliCaratteriControllo(f.StringGridk2.Cells(2, r)));
  if (v != f.StringGridk2.Cells(2, r)) f.StringGridk2.Cells(2, r) = v;
  if (segnaModificato) f.Modificato = true;
  if (avanza && r + 1 < f.StringGridk2.RowCount) f.StringGridk2.Row = r + 1;
}

void ControllaUscitaRiga(TFormInser& f) {
  if (ControlliInser.ControllaUscitaRiga) {
    ControlliInser.ControllaUscitaRiga(f);
    return;
  }
  f.RigaIngresso = f.StringGridk2.Row;
  f.ValoreIngresso = f.StringGridk2.Cells(2, f.StringGridk2.Row);
}

void ControllaCampoDaNonInserire(TFormInser& f) {
  if (ControlliInser.ControllaCampoDaNonInserire) ControlliInser.ControllaCampoDaNonInserire(f);
}

void CalcolaFormule(TFormInser& f) {
  if (ControlliInser.CalcolaFormule) ControlliInser.CalcolaFormule(f);
}

void AssegnaCodiciAutomatici(TFormInser& f) {
  if (ControlliInser.AssegnaCodiciAutomatici) ControlliInser.AssegnaCodiciAutomatici(f);
}

void AssegnaCodiceAutomatico(TFormInser& f) {
  if (ControlliInser.AssegnaCodiceAutomatico) ControlliInser.AssegnaCodiceAutomatico(f);
}

void AssegnaCodiceBarre(TFormInser& f, bool scriviOpzioni) {
  if (ControlliInser.AssegnaCodiceBarre) ControlliInser.AssegnaCodiceBarre(f, scriviOpzioni);
}

std::string PercorsoAppuntiAnagrafica() { return RisolviCartella(UnisciCartellaPdf("AppuntiAnagrafica.txt")); }

bool EsistonoAppuntiAnagrafica() { return FileExists(PercorsoAppuntiAnagrafica()); }

void CreaFinestraElemento() {
  if (finestraResidente) return;
  finestraResidente = std::make_unique<TFormInser>();
  FormInser = finestraResidente.get();
}

void LiberaFinestraElemento() {
  FormInser = nullptr;
  finestraResidente.reset();
}

void AzzeraStatoInser() {
  if (FormInser) FormInser->AzzeraStato();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoInser);

// ---------------------------------------------------------------------------------------------
// Making the window

namespace {
TMenuItem* Voce(TMenuItem* padre, const std::string& caption, TNotifyEvent click, TShortCut sc = 0) {
  TMenuItem* m = padre->Add(caption, std::move(click));
  m->ShortCut = sc;
  return m;
}

void PreparaGriglia(TStringGrid& g, bool modificabile) {
  g.Align = alClient;
  g.ColCount = 3;
  g.RowCount = 1;
  g.FixedCols = 1;
  g.FixedRows = 0;
  g.DefaultDrawing = false;
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | (modificabile ? goEditing | goTabs : 0);
  // Tab goes from value to value: the field names are not typed into.
  g.TabStops(1) = false;
}

void PreparaCheck(TCheckBox& c, const std::string& caption, int left, int top, int width) {
  c.Caption = caption;
  c.SetBounds(left, top, width, 17);
}

void PreparaBitBtn(TBitBtn& b, const std::string& caption, int left, int top, int width, TNotifyEvent click) {
  b.Caption = caption;
  b.SetBounds(left, top, width, 25);
  b.OnClick = std::move(click);
}

void PreparaToolButton(TToolButton& b, const std::string& caption, const std::string& hint, TNotifyEvent click) {
  b.Caption = caption;
  b.Hint = hint;
  b.OnClick = std::move(click);
}
}  // namespace

TFormInser::TFormInser() : TForm("TFormInser") {
  Name = "FormInser";
  Caption = "Inserisci";
  HelpContext = 15;
  // The place is kept per archive (form name + "-" + archive number) by the window itself.
  RememberPlacement = false;
  Menu = &MainMenu1;
  Height = Screen->Height * 89 / 100;
  Width = 780;
  Pagine = {&TabSheet_Ana, &TabSheet_pg1, &TabSheet_pg2, &TabSheet_pg3, &TabSheet_pg4, &TabSheet_pg5};
  GrigliePagine = {&StringGridk2, &StringGrid_pg1, &StringGrid_pg2, &StringGrid_pg3, &StringGrid_pg4, &StringGrid_pg5};

  // Menus.
  File1 = MainMenu1.Items.Add("&File");
  Salva1 = Voce(File1, "Salva", Evento(this, &TFormInser::BitBtn1Click), VK_F2);
  SalvaContinua1 = Voce(File1, "Salva e continua", Evento(this, &TFormInser::ToolButton_savClick));
  SalvaNuovo1 = Voce(File1, "Salva come Nuovo", Evento(this, &TFormInser::ToolButton_InsNuClick), VK_F12);
  DuplicaLotto1 = Voce(File1, "Duplica x Nuovo Lotto", Evento(this, &TFormInser::ToolButton_InsLotClick));
  File1->AddSeparator();
  Stampa1 = Voce(File1, "Stampa", Evento(this, &TFormInser::ToolButton19Click));
  File1->AddSeparator();
  Esci1 = Voce(File1, "Esci", Evento(this, &TFormInser::BitBtn2Click));
  Modifica1 = MainMenu1.Items.Add("&Modifica");
  AzzeraDati1 = Voce(Modifica1, "Azzera Dati", Evento(this, &TFormInser::ToolButton5Click));
  CopiaAppunti1 = Voce(Modifica1, "Copia in appunti", Evento(this, &TFormInser::ToolButton9Click), VK_F5);
  IncollaAppunti1 = Voce(Modifica1, "Incolla da appunti", Evento(this, &TFormInser::ToolButton10Click), VK_F6);
  NuovoCodice1 = Voce(Modifica1, "Assegna Nuovo Codice", Evento(this, &TFormInser::ToolButton14Click));
  CodiceBarre1 = Voce(Modifica1, "Crea Nuovo Codice a Barre", Evento(this, &TFormInser::ToolButton12Click));
  Modifica1->AddSeparator();
  RicercaParola1 = Voce(Modifica1, "Ricerca Parola", Evento(this, &TFormInser::JvXPButton_Ric1Click),
                        ShortCut('F', scCtrl));
  ContinuaRicerca1 = Voce(Modifica1, "Continua Ricerca", Evento(this, &TFormInser::JvXPButton_Ric2Click), VK_F3);
  Strumenti1 = MainMenu1.Items.Add("S&trumenti");
  VisTabella1 = Voce(Strumenti1, "Visualizza Tabella Associata", Evento(this, &TFormInser::ToolButton3Click), VK_F8);
  InfoCampo1 = Voce(Strumenti1, "Informazioni sul Campo", Evento(this, &TFormInser::ToolButton4Click));
  Note1 = Voce(Strumenti1, "Visualizza Note\t", Evento(this, &TFormInser::BitBtn_NoteClick), VK_F4);
  Calcolatrice1 = Voce(Strumenti1, "Calcolatrice", Evento(this, &TFormInser::ToolButton7Click));
  CalcolaDate1 = Voce(Strumenti1, "Calcolatrice Date", Evento(this, &TFormInser::ToolButton21Click));
  Email1 = Voce(Strumenti1, "Componi Email", Evento(this, &TFormInser::ToolButton_EmailClick), VK_F7);
  WordInterno1 = Voce(Strumenti1, "Apri Word Interno", Evento(this, &TFormInser::ToolButton15Click));
  Lettere1 = Voce(Strumenti1, "Lettere e Documenti", Evento(this, &TFormInser::ToolButton18Click), VK_F9);
  ApriCartella1 = Voce(Strumenti1, "Apri Cartella", Evento(this, &TFormInser::ToolButton20Click));
  ContiPnota1 = Voce(Strumenti1, "Conti di Prima Nota", Evento(this, &TFormInser::ToolButton22Click));
  QtaDisponibile1 = Voce(Strumenti1, "Visualizza Q.tà Disponibile", Evento(this, &TFormInser::ToolButton6Click));
  TabPrezzi1 = Voce(Strumenti1, "Visualizza Griglia", Evento(this, &TFormInser::ToolButton_TabPrzClick));
  EstrattoConto1 = Voce(Strumenti1, "Estratto Conto", Evento(this, &TFormInser::BitBtn_ECClick), VK_F11);
  GruppoRicerca1 = Voce(Strumenti1, "Assegna Gruppo per la Ricerca", Evento(this, &TFormInser::BitBtnCatRicClick));
  ColoreSfondo1 = Voce(Strumenti1, "Definisci Colore Sfondo", Evento(this, &TFormInser::BitBtn_ColrClick));
  ColoreArticolo1 = Voce(Strumenti1, "Definisci Colore Articolo", Evento(this, &TFormInser::Panel4_ColrClick));
  Foto1 = MainMenu1.Items.Add("F&oto");
  FotoVisibile1 = Voce(Foto1, "Foto", [this](TObject*) { CheckBox_VisFoto.Checked = !CheckBox_VisFoto.Checked; });
  FotoInserisci1 = Voce(Foto1, "Inserisci", Evento(this, &TFormInser::Button_FotoInsClick));
  FotoCancella1 = Voce(Foto1, "Cancella", Evento(this, &TFormInser::Button_FotoCancClick));
  FotoIncolla1 = Voce(Foto1, "Incolla", Evento(this, &TFormInser::Button_FotoIncClick));
  FotoCopia1 = Voce(Foto1, "Copia", Evento(this, &TFormInser::Button_FotoCopClick));
  FotoZoom1 = Voce(Foto1, "Zoom", Evento(this, &TFormInser::Button_FotoZoomClick));
  Help1 = MainMenu1.Items.Add("&Help");
  VisHelp1 = Voce(Help1, "Visualizza Help", Evento(this, &TFormInser::ToolButton17Click), VK_F1);

  // Tool bar.
  ToolBar1.Align = alTop;
  ToolBar1.Height = 26;
  ToolBar1.ShowCaptions = true;
  ToolBar1.ButtonWidth = 30;
  PreparaToolButton(ToolButton_sav, "Sal+", "Salva e continua", Evento(this, &TFormInser::ToolButton_savClick));
  PreparaToolButton(ToolButton_InsNu, "Nuovo", "", Evento(this, &TFormInser::ToolButton_InsNuClick));
  PreparaToolButton(ToolButton_InsLot, "Lotto", "", Evento(this, &TFormInser::ToolButton_InsLotClick));
  PreparaToolButton(ToolButton5, "Azz.", "Azzera dati", Evento(this, &TFormInser::ToolButton5Click));
  PreparaToolButton(ToolButton9, "Cop.", "Copia in appunti", Evento(this, &TFormInser::ToolButton9Click));
  PreparaToolButton(ToolButton10, "Inc.", "Incolla da appunti", Evento(this, &TFormInser::ToolButton10Click));
  PreparaToolButton(ToolButton14, "Cod.", "", Evento(this, &TFormInser::ToolButton14Click));
  PreparaToolButton(ToolButton12, "C.B.", "", Evento(this, &TFormInser::ToolButton12Click));
  PreparaToolButton(ToolButton3, "Tab.", "Visualizza tabella associata al campo",
                    Evento(this, &TFormInser::ToolButton3Click));
  PreparaToolButton(ToolButton4, "Info", "Per modificare le informazioni sul campo",
                    Evento(this, &TFormInser::ToolButton4Click));
  PreparaToolButton(ToolButton13, "Note", "Visualizza Annotazioni", Evento(this, &TFormInser::BitBtn_NoteClick));
  PreparaToolButton(ToolButton_Email, "Mail", "Componi Email", Evento(this, &TFormInser::ToolButton_EmailClick));
  PreparaToolButton(ToolButton15, "Word", "Apri Word Interno", Evento(this, &TFormInser::ToolButton15Click));
  PreparaToolButton(ToolButton18, "Lett.", "Lettere e Documenti", Evento(this, &TFormInser::ToolButton18Click));
  PreparaToolButton(ToolButton20, "Cart.", "", Evento(this, &TFormInser::ToolButton20Click));
  PreparaToolButton(ToolButton22, "P.N.", "Conti di Prima Nota", Evento(this, &TFormInser::ToolButton22Click));
  PreparaToolButton(ToolButton6, "Disp.", "Visualizza Quantità Disponibile",
                    Evento(this, &TFormInser::ToolButton6Click));
  PreparaToolButton(ToolButton_TabPrz, "Grig.", "Visualizza Griglia",
                    Evento(this, &TFormInser::ToolButton_TabPrzClick));
  PreparaToolButton(ToolButton7, "Calc", "Calcolatrice", Evento(this, &TFormInser::ToolButton7Click));
  PreparaToolButton(ToolButton21, "Date", "Calcolatrice Date", Evento(this, &TFormInser::ToolButton21Click));
  PreparaToolButton(ToolButton19, "Stam.", "Stampa", Evento(this, &TFormInser::ToolButton19Click));
  PreparaToolButton(ToolButton17, "Help", "Visualizza Help", Evento(this, &TFormInser::ToolButton17Click));

  // Quick search.
  Panel_Ric.Align = alTop;
  Panel_Ric.Height = 28;
  Panel_Ric.BevelOuter = bvNone;
  ComboBox_Ric.SetBounds(4, 3, 180, 21);
  ComboBox_Ric.OnChange = Evento(this, &TFormInser::ComboBox_RicChange);
  JvXPButton_Ric1.Caption = "Ricerca";
  JvXPButton_Ric1.SetBounds(188, 2, 70, 23);
  JvXPButton_Ric1.OnClick = Evento(this, &TFormInser::JvXPButton_Ric1Click);
  JvXPButton_Ric2.Caption = "Continua";
  JvXPButton_Ric2.SetBounds(262, 2, 70, 23);
  JvXPButton_Ric2.OnClick = Evento(this, &TFormInser::JvXPButton_Ric2Click);
  JvXPButton_Ric1.Enabled = false;
  JvXPButton_Ric2.Enabled = false;

  // Bottom bar: the buttons on the first line, the check boxes and labels on the second.
  Panel1.Align = alBottom;
  Panel1.Height = 62;
  Panel1.BevelOuter = bvNone;
  JvGradient1.Align = alClient;
  PreparaBitBtn(BitBtn1, "&Salva", 6, 4, 90, Evento(this, &TFormInser::BitBtn1Click));
  BitBtn1.Hint = "Salva le modifiche. Tasto rapido F2";
  PreparaBitBtn(BitBtn2, "Chiudi", 100, 4, 80, Evento(this, &TFormInser::BitBtn2Click));
  BitBtn2.Cancel = true;
  PreparaBitBtn(BitBtn_Note, "Note", 184, 4, 64, Evento(this, &TFormInser::BitBtn_NoteClick));
  PreparaBitBtn(BitBtn_EC, "E/C", 252, 4, 48, Evento(this, &TFormInser::BitBtn_ECClick));
  PreparaBitBtn(BitBtnCatRic, "Gruppi di Ric.", 304, 4, 92, Evento(this, &TFormInser::BitBtnCatRicClick));
  PreparaBitBtn(BitBtn_Colr, "Colore sfondo", 400, 4, 92, Evento(this, &TFormInser::BitBtn_ColrClick));
  Panel4_Colr.Caption = "Colore articolo";
  Panel4_Colr.SetBounds(496, 4, 100, 25);
  Panel4_Colr.OnClick = Evento(this, &TFormInser::Panel4_ColrClick);
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn_HotLine, &BitBtn_Scad, &BitBtn_ScadAss, &Label_Crono,
                                                      &CheckBox_Hesci})
    c->Visible = false;
  Label1.SetBounds(604, 9, 100, 13);
  Label3.SetBounds(620, 40, 90, 13);
  Label3.Caption = "Lung. 0/0";
  PreparaCheck(CheckBox1, "Segnala salvataggio", 6, 38, 130);
  PreparaCheck(CheckBox6, "Controlla", 140, 38, 76);
  PreparaCheck(CheckBox4, "Inserisci in successione", 220, 38, 150);
  CheckBox4.OnClick = Evento(this, &TFormInser::CheckBox4Click);
  PreparaCheck(CheckBox2, "Azzera dopo l'inserimento", 374, 38, 160);
  PreparaCheck(CheckBox_sav, "Proteggi", 220, 38, 76);
  CheckBox_sav.OnClick = Evento(this, &TFormInser::CheckBox_savClick);
  PreparaCheck(CheckBox3, "Cancella tutti", 220, 38, 160);
  PreparaCheck(CheckBox_VsCm, "Commenti", 538, 38, 78);
  CheckBox_VsCm.OnClick = Evento(this, &TFormInser::CheckBox_VsCmClick);
  CheckBox6.Checked = true;

  // Right-hand panel.
  Panel2.Align = alRight;
  Panel2.Width = 280;
  Panel2.BevelOuter = bvNone;
  Splitter1.Align = alRight;
  Splitter1.Width = 4;
  Splitter1.MinSize = 260;
  Splitter1.OnMoved = Evento(this, &TFormInser::Splitter1Moved);
  PageControl2.Align = alClient;
  TabSheet_Help.Caption = "Help";
  TabSheet_Foto.Caption = "Foto";
  PageControl2.OnChange = Evento(this, &TFormInser::PageControl2Change);
  RadioGroup_Help.Caption = "  Visualizza: ";
  RadioGroup_Help.Items.SetText("Dato\r\nHelp\r\nInfo\r\nNote");
  RadioGroup_Help.Columns = 4;
  RadioGroup_Help.Align = alTop;
  RadioGroup_Help.Height = 40;
  RadioGroup_Help.OnClick = Evento(this, &TFormInser::RadioGroup_HelpClick);
  Label2_help.Align = alTop;
  Label2_help.WordWrap = true;
  Label2_help.AutoSize = false;
  Label2_help.Height = 34;
  Label2_Tab.Align = alTop;
  Label2_Tab.WordWrap = true;
  Label2_Tab.AutoSize = false;
  Label2_Tab.Height = 30;
  Label2_Tab.Font.Color = clNavy;
  RichEdit_Help.Align = alClient;
  RichEdit_Help.ReadOnly = true;
  RichEdit_Help.PopupMenu = &PopupMenu_Help;
  PopupMenu_Help.Items.Add("Taglia", Evento(this, &TFormInser::TagliaHelpClick));
  PopupMenu_Help.Items.Add("Copia", Evento(this, &TFormInser::CopiaHelpClick));
  PopupMenu_Help.Items.Add("Incolla", Evento(this, &TFormInser::IncollaHelpClick));
  Panel_Foto.Align = alTop;
  Panel_Foto.Height = 58;
  Panel_Foto.BevelOuter = bvNone;
  CheckBox_VisFoto.Caption = "Foto";
  CheckBox_VisFoto.SetBounds(4, 4, 50, 17);
  CheckBox_VisFoto.OnClick = Evento(this, &TFormInser::CheckBox_VisFotoClick);
  CheckBox_CaricaFotoAuto.Caption = "Auto";
  CheckBox_CaricaFotoAuto.SetBounds(58, 4, 50, 17);
  CheckBox_CaricaFotoAuto.Visible = false;
  Button_FotoIns.Caption = "Inserisci";
  Button_FotoIns.SetBounds(4, 28, 59, 23);
  Button_FotoIns.OnClick = Evento(this, &TFormInser::Button_FotoInsClick);
  Button_FotoCanc.Caption = "Cancella";
  Button_FotoCanc.SetBounds(66, 28, 59, 23);
  Button_FotoCanc.OnClick = Evento(this, &TFormInser::Button_FotoCancClick);
  Button_FotoInc.Caption = "Incolla";
  Button_FotoInc.SetBounds(128, 28, 59, 23);
  Button_FotoInc.OnClick = Evento(this, &TFormInser::Button_FotoIncClick);
  Button_FotoCop.Caption = "Copia";
  Button_FotoCop.SetBounds(190, 28, 40, 23);
  Button_FotoCop.OnClick = Evento(this, &TFormInser::Button_FotoCopClick);
  Button_FotoZoom.Caption = "Zoom";
  Button_FotoZoom.SetBounds(233, 28, 40, 23);
  Button_FotoZoom.OnClick = Evento(this, &TFormInser::Button_FotoZoomClick);
  FrameVsFt.Align = alClient;
  FrameVsFt.CheckBox_VisFoto.Visible = false;
  // The photo page belongs to the photo frame, which is not part of the program yet.
  TabSheet_Foto.TabVisible = false;
  PageControl2.ActivePage = &TabSheet_Help;

  // The value pages.
  PageControl1.Align = alClient;
  TabSheet_Ana.Caption = "Anagrafica";
  for (int p = 1; p <= 5; ++p) {
    Pagine[p]->Caption = "Pg" + std::to_string(p);
    Pagine[p]->TabVisible = false;
    PreparaGriglia(*GrigliePagine[p], false);
    GrigliePagine[p]->OnDrawCell = Evento(this, &TFormInser::StringGridDrawCell);
  }
  PageControl1.OnChange = Evento(this, &TFormInser::PageControl1Change);
  PreparaGriglia(StringGridk2, true);
  StringGridk2.OnDrawCell = Evento(this, &TFormInser::StringGridDrawCell);
  StringGridk2.OnKeyDown = Evento(this, &TFormInser::StringGridk2KeyDown);
  StringGridk2.OnKeyUp = Evento(this, &TFormInser::StringGridk2KeyUp);
  StringGridk2.OnSelectCell = Evento(this, &TFormInser::StringGridk2SelectCell);
  StringGridk2.OnClick = Evento(this, &TFormInser::StringGridk2Click);
  StringGridk2.OnDblClick = Evento(this, &TFormInser::StringGridk2DblClick);
  StringGridk2.OnExit = Evento(this, &TFormInser::StringGridk2Exit);
  StringGridk2.OnSetEditText = Evento(this, &TFormInser::StringGridk2SetEditText);
  Button_tab.Caption = "...";
  Button_tab.SetBounds(0, 0, 20, 18);
  Button_tab.Visible = false;
  Button_tab.OnClick = Evento(this, &TFormInser::ToolButton3Click);
  PageControl1.ActivePage = &TabSheet_Ana;
  for (TStringGrid* g : {&StringGridk1, &StringGrid_Tab, &StringGrid_Ant}) {
    g->Visible = false;
    g->FixedCols = 0;
    g->FixedRows = 0;
  }
  StringGridk1.ColCount = 1;
  StringGrid_Tab.ColCount = 2;

  OpenPictureDialog1.Filter =
      "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg";
  OpenPictureDialog1.InitialDir = RisolviCartella(Cartelle.CartellaArchivi);

  OnShow = Evento(this, &TFormInser::FormShow);
  OnClose = Evento(this, &TFormInser::FormClose);
  OnCloseQuery = Evento(this, &TFormInser::FormCloseQuery);
  OnResize = Evento(this, &TFormInser::FormResize);
  Realign();
}

// ---------------------------------------------------------------------------------------------
// Fields of the grids

int TFormInser::CampoRiga(int riga) const {
  const RecArchivio* a = ArchivioCorrente;
  if (!a || riga < 0 || riga + 1 > a->AritaAtt2_0Ana1Ric[0] || riga + 1 > MaxCampiArchivio) return 0;
  return a->DatiCampi[static_cast<size_t>(riga + 1)].CorrDaAttANum21_0Ana1Ric[0];
}

int TFormInser::RigaCampo(int campo) const {
  const RecArchivio* a = ArchivioCorrente;
  if (!CampoOk(a, campo)) return -1;
  return a->DatiCampi[static_cast<size_t>(campo)].CorrDaNumAAtt12_0Ana1Ric[0] - 1;
}

std::string TFormInser::LeggiCampoGriglia(int campo) const {
  if (!CampoOk(ArchivioCorrente, campo)) return "";
  const int r = RigaCampo(campo);
  if (r >= 0 && r < StringGridk2.RowCount) return TogliSpazi(StringGridk2.Cells(2, r));
  return TogliSpazi(StringGridk1.Cells(0, campo - 1));
}

void TFormInser::ScriviCampoGriglia(int campo, const std::string& testo) {
  if (!CampoOk(ArchivioCorrente, campo)) return;
  const int r = RigaCampo(campo);
  if (r >= 0 && r < StringGridk2.RowCount) StringGridk2.Cells(2, r) = testo;
  if (campo - 1 < StringGridk1.RowCount) StringGridk1.Cells(0, campo - 1) = testo;
}

void TFormInser::ImpostaCampoDef(int n, int k, const std::string& testo) {
  const int campo = TrovaCampoDef(ArchivioCorrente, n);
  if (campo <= 0) return;
  const int c = campo + k;
  if (!CampoOk(ArchivioCorrente, c)) return;
  const int l = ArchivioCorrente->DatiCampi[static_cast<size_t>(c)].LunghCampo;
  ScriviCampoGriglia(c, CopiaTesto(TogliSpazi(testo), 1, l));
  Modificato = true;
}

// ---------------------------------------------------------------------------------------------
// Pages

void TFormInser::CostruisciPagine() {
  RecArchivio* a = ArchivioCorrente;
  const int conteggio = a ? a->AritaAtt2_0Ana1Ric[0] : 0;
  MappaPagine.assign(static_cast<size_t>(std::max(0, conteggio)), RigaPagina{});
  int righe[6] = {0, 0, 0, 0, 0, 0};
  int senzaPagina = 0;
  const bool gestite = a && a->DAT.GestNomiPagInsAnagOk;
  if (gestite) {
    for (int pos = 1; pos <= conteggio; ++pos) {
      const int campo = CampoRiga(pos - 1);
      const int pg = CampoOk(a, campo) ? a->DatiCampi[static_cast<size_t>(campo)].NumPgVis : 0;
      if (pg >= 1 && pg <= 5) {
        ++righe[pg];
        MappaPagine[static_cast<size_t>(pos - 1)] = RigaPagina{pg, righe[pg] - 1};
      } else {
        ++senzaPagina;
      }
    }
  }
  PagineInUso = gestite && senzaPagina < conteggio;
  PaginaMostrata = 0;
  for (int p = 1; p <= 5; ++p) {
    const bool visibile = PagineInUso && a->DAT.VisPagInsAnagOk[static_cast<size_t>(p)] && righe[p] > 0;
    Pagine[p]->TabVisible = visibile;
    // A page without a name keeps its tab's own caption rather than an empty tab.
    const std::string nome = a ? TogliSpazi(a->DAT.NomiPagInsAnag[static_cast<size_t>(p)]) : "";
    Pagine[p]->Caption = nome.empty() ? "Pg" + std::to_string(p) : a->DAT.NomiPagInsAnag[static_cast<size_t>(p)];
    GrigliePagine[p]->RowCount = std::max(1, righe[p]);
    if (!visibile) GrigliePagine[p]->ClearCells();
  }
  PageControl1.ActivePage = &TabSheet_Ana;
  CopiaPagine();
}

void TFormInser::CopiaPagine() {
  if (!PagineInUso) return;
  const int n = std::min<int>(StringGridk2.RowCount, static_cast<int>(MappaPagine.size()));
  for (int r = 0; r < n; ++r) {
    const RigaPagina& m = MappaPagine[static_cast<size_t>(r)];
    if (m.Pagina < 1 || m.Pagina > 5) continue;
    TStringGrid& g = *GrigliePagine[m.Pagina];
    if (m.Riga >= g.RowCount) continue;
    for (int c = 0; c < 3; ++c) g.Cells(c, m.Riga) = StringGridk2.Cells(c, r);
  }
}

// ---------------------------------------------------------------------------------------------
// Preparing an opening

void TFormInser::PreparaFinestraElemento(bool mostraEC, bool consentiSuccessione) {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  ConsentiEC = mostraEC;
  const bool articoli = a->DAT.TipoArchArticoliOk;
  const bool insMod = ModoInserisci || ModoModifica;
  const Tarchivio tipo = a->TipoArc7;
  // A new item may be entered in all its sizes and colours at once.
  ModoTaglieColori = PreparaMisureColori(ModoInserisci && articoli, a);
  std::string modo = ModoInserisci ? "Inserisci" : ModoModifica ? "Modifica" : ModoVisualizza ? "Visualizza" : "Cancella";
  Caption = modo + " " + TrovaNomeTipoSing(tipo);

  // Save / Ok / Cancella.
  const int selezionati = a->PElemtr && !ModoInserisci ? ContaValidoSel(ElementoCorrente ? ElementoCorrente : a->PE) : 0;
  BitBtn1.Visible = true;
  if (insMod) {
    BitBtn1.Caption = "&Salva";
    BitBtn1.Hint = "Salva le modifiche. Tasto rapido F2";
    Salva1->Caption = "Salva";
  } else if (ModoVisualizza) {
    BitBtn1.Caption = "Ok";
    BitBtn1.Hint = "Visualizza l'elemento successivo. Tasto rapido F2";
    Salva1->Caption = "Ok";
    BitBtn1.Visible = selezionati > 1;
  } else {
    BitBtn1.Caption = "Cancella";
    BitBtn1.Hint = "Cancella l'elemento visualizzato";
    Salva1->Caption = "Cancella";
  }
  Salva1->Visible = BitBtn1.Visible;
  Label1.Visible = selezionati > 1;
  if (!ModoInserisci) Label1.Caption = "Restano " + FormattaIntero(selezionati - 1);
  CheckBox3.Visible = ModoCancella && selezionati > 1;
  CheckBox3.Caption = "Cancella tutti (" + FormattaIntero(selezionati) + ")";
  Label3.Visible = !ModoCancella;
  CheckBox1.Visible = insMod;
  CheckBox6.Visible = insMod;
  CheckBox1.Checked = UltInser.InserVal1;
  CheckBox2.Checked = UltInser.InserVal2;
  CheckBox4.Visible = ModoInserisci && consentiSuccessione;
  CheckBox4.Checked = CheckBox4.Visible && UltInser.InserVal3;
  CheckBox2.Visible = ModoInserisci && CheckBox4.Checked;
  CheckBox_sav.Visible = ModoModifica;
  if (!ModoModifica) CheckBox_sav.Checked = false;
  ToolButton_sav.Visible = ModoModifica;
  SalvaContinua1->Visible = ModoModifica;
  ToolButton_InsNu.Visible = ModoModifica && !ModoLottoProduzione;
  SalvaNuovo1->Visible = ToolButton_InsNu.Visible;
  ToolButton_InsNu.Hint = TrovaNomeTipoSingDet(tipo) + " che si sta modificando viene inserito come nuovo";
  ToolButton_InsLot.Visible = !ParametriSys.ProduzioneDisattivaOk && insMod && articoli;
  DuplicaLotto1->Visible = ToolButton_InsLot.Visible;
  ToolButton_InsLot.Hint = ModoInserisci ? "Inserisce il lotto di produzione"
                                         : "Crea un duplicato dell'articolo per un nuovo lotto di produzione";
  ToolButton5.Visible = insMod;
  AzzeraDati1->Visible = insMod;
  ToolButton10.Visible = insMod;
  IncollaAppunti1->Visible = insMod;
  ToolButton14.Visible = ToolButton5.Visible && a->DAT.InserCodAutoOk;
  NuovoCodice1->Visible = ToolButton14.Visible;
  ToolButton14.Hint = CampoOk(a, a->DAT.NUMC_CODICE_AUT)
                          ? "Assegna il primo codice disponibile al campo \"" +
                                LeggiNomeCampo(a, a->DAT.NUMC_CODICE_AUT) + "\""
                          : "";
  if (articoli) {
    ToolButton12.Hint = "Consente di calcolare un nuovo codice a barre interno";
    CodiceBarre1->Caption = "Crea Nuovo Codice a Barre";
    ToolButton12.Visible = ToolButton5.Visible;
  } else {
    ToolButton12.Hint = "Consente di calcolare il codice fiscale";
    CodiceBarre1->Caption = "Calcolo Codice Fiscale";
    ToolButton12.Visible = true;
  }
  CodiceBarre1->Visible = ToolButton12.Visible;
  const bool note = !ModoInserisci || ModoTaglieColori;
  BitBtn_Note.Visible = note;
  ToolButton13.Visible = note;
  Note1->Visible = note;
  if (ModoTaglieColori) {
    BitBtn_Note.Caption = "Taglie";
    BitBtn_Note.Hint = "Consente di inserire articoli di diverse Taglie e Colori";
    Note1->Caption = "Taglie e Colori";
  } else {
    BitBtn_Note.Caption = "Note";
    BitBtn_Note.Hint = "Visualizza Annotazioni";
    Note1->Caption = "Visualizza Note\t";
  }
  ToolButton13.Enabled = !(ModoLottoProduzione && ModoTaglieColori);
  ToolButton20.Visible = !ModoInserisci;
  ApriCartella1->Visible = !ModoInserisci;
  ToolButton20.Hint = "Apre la cartella con i file archiviati per " + TrovaNomeTipoSingDet(tipo);
  BitBtn_EC.Visible = !ModoInserisci && tipo != AArticoli78 && tipo != APersonale78 && mostraEC;
  EstrattoConto1->Visible = BitBtn_EC.Visible;
  Panel4_Colr.Visible = articoli && ControllaTaglieColori() && CampoOk(a, a->DAT.iNcColArt);
  ColoreArticolo1->Visible = Panel4_Colr.Visible;
  ToolButton_Email.Visible = !articoli && a->DAT.iNcEmail >= 1;
  Email1->Visible = ToolButton_Email.Visible;
  ToolButton22.Visible = insMod && tipo == AFornitori7 && CampoOk(a, a->DAT.iNcRegPnot);
  ContiPnota1->Visible = ToolButton22.Visible;
  ToolButton6.Visible = ParametriSys.GestImpegnatoOk && articoli && !ModoInserisci;
  QtaDisponibile1->Visible = ToolButton6.Visible;
  const bool foto = a->DAT.GestFotoOk;
  for (TControl* c : std::initializer_list<TControl*>{&Button_FotoIns, &Button_FotoCanc, &Button_FotoInc, &Button_FotoCop})
    c->Visible = insMod;
  for (TMenuItem* m : {FotoInserisci1, FotoCancella1, FotoIncolla1, FotoCopia1}) m->Visible = insMod;
  CheckBox_VisFoto.Visible = foto;
  Foto1->Visible = foto;
  CheckBox_VisFoto.Checked = foto && a->DAT.VisFotoInsOk;
  TabSheet_Foto.TabVisible = foto;
  PageControl2.ActivePage = foto && PaginaFotoUltima ? &TabSheet_Foto : &TabSheet_Help;
  RadioGroup_Help.Visible = !ModoInserisci;
  {
    int indice = a->DAT.TpVisHelpIns;
    indice = ModoInserisci ? std::clamp(indice, 0, 1) : std::clamp(indice, 0, 3);
    RadioGroup_Help.ItemIndex = indice;
  }
  CheckBox_VsCm.Visible = a->DAT.VisCommTabAnaOk;
  ToolButton_TabPrz.Visible =
      tipo == AArticoli78 &&
      ((ParametriSys.TabellaPrezziQtaOk && !ParametriSys.TabellaPrezziUnicaOk && insMod &&
        CampoOk(a, a->DAT.iNcTabPrz)) ||
       (ParametriSys.TabellaPrezziQtaOk && ParametriSys.TabellaPrezziUnicaOk && ModoModifica));
  TabPrezzi1->Visible = ToolButton_TabPrz.Visible;
  BitBtn_Colr.Visible = insMod && CampoOk(a, a->DAT.iNcColSfo) && a->DAT.GestColoreOk;
  ColoreSfondo1->Visible = BitBtn_Colr.Visible;
  BitBtnCatRic.Visible = insMod && CampoOk(a, a->DAT.iNcCatRic);
  GruppoRicerca1->Visible = BitBtnCatRic.Visible;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn_HotLine, &BitBtn_Scad, &BitBtn_ScadAss, &Label_Crono,
                                                      &CheckBox_Hesci})
    c->Visible = false;
  StringGridk2.Options = insMod ? (StringGridk2.Options | goEditing) : (StringGridk2.Options & ~goEditing);

  // Special fields of this opening.
  CampoCitta = CampoPiva = CampoCodFisc = CampoDuplicato = CampoColore = -1;
  if (insMod) {
    auto fisico = [a](int d) {
      const int c = TrovaCampoDef(a, d);
      return c > 0 ? c : -1;
    };
    if (articoli) {
      CampoColore = fisico(51);
    } else {
      if (a->DAT.AggiornareCapOk && EsisteCampoDef(a, 4) && (EsisteCampoDef(a, 5) || EsisteCampoDef(a, 6)))
        CampoCitta = fisico(4);
      if (a->DAT.ControllarePivaOk) CampoPiva = fisico(9);
      if (a->DAT.ControllareCFisOk) CampoCodFisc = fisico(10);
    }
  }
  if (ModoInserisci && a->DAT.ContrDuplInserOk && CampoOk(a, a->DAT.CAMPO_EL_CONTR))
    CampoDuplicato = a->DAT.CAMPO_EL_CONTR;

  // Rows: position and name of every active field.
  const int conteggio = std::max(0, a->AritaAtt2_0Ana1Ric[0]);
  StringGridk2.RowCount = std::max(1, conteggio);
  StringGridk2.ClearCells();
  for (int r = 0; r < conteggio; ++r) {
    const int campo = CampoRiga(r);
    std::string pos = FormattaInteroVuoto(r + 1);
    std::string nome;
    if (CampoOk(a, campo)) {
      const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(campo)];
      if (c.EsisteTabOk) pos += " #";
      nome = (campo == a->DAT.CAMPO_EL_CONTR ? "* " : "") + c.NomeCampo;
    }
    StringGridk2.Cells(0, r) = pos;
    StringGridk2.Cells(1, r) = nome;
  }
  StringGridk1.RowCount = std::max(1, a->Arita);
  StringGrid_Tab.RowCount = std::max(1, conteggio);
  StringGrid_Tab.ClearCells();
  ChiudiAbilitato = true;
  ImpostaBottoniSalva();
}

// ---------------------------------------------------------------------------------------------
// Record text to grids

void TFormInser::CaricaCampiGriglie() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  std::string v;
  const int conteggio = std::max(0, a->AritaAtt2_0Ana1Ric[0]);
  for (int r = 0; r < conteggio && r < StringGridk2.RowCount; ++r) {
    const int campo = CampoRiga(r);
    EstraiCampoRecordTrim(a, RecordBuffer, campo, v);
    StringGridk2.Cells(2, r) = CampoOk(a, campo) ? v : "";
  }
  StringGridk1.RowCount = std::max(1, a->Arita);
  for (int n = 1; n <= a->Arita; ++n) {
    EstraiCampoRecordTrim(a, RecordBuffer, n, v);
    StringGridk1.Cells(0, n - 1) = v;
  }
  ImpostaColoriElemento();
  if (ModoInserisci) Label1.Caption = "Ins.pos. " + FormattaIntero(a->NUM_EL_ARCH + 1);
  MostraFotoElemento();
  StringGrid_Tab.ClearCells();
  if (a->DAT.GestFotoOk) {
    Button_FotoInc.Caption = "Incolla";
    Button_FotoInc.Width = 59;
    Button_FotoInc.Hint = "Incolla nella foto l\u2019immagine contenuta negli appunti";
    CheckBox_CaricaFotoAuto.Visible = false;
  }
  CopiaPagine();
  AggiornaEtichettaLunghezza();
}

void TFormInser::ImpostaColoriElemento() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  const TColor finestra = ColoriFinestre.ColoreSfondo;
  if (CampoOk(a, a->DAT.iNcColArt)) {
    const int c = std::atoi(LeggiColoreTesto(LeggiCampoGriglia(a->DAT.iNcColArt)).c_str());
    Panel4_Colr.Color = c > 100 ? static_cast<TColor>(c) : finestra;
  }
  int colore = 0;
  ColoreSfondo = 0;
  if (a->DAT.GestColoreOk && CampoOk(a, a->DAT.iNcColSfo)) {
    const std::string cifre = EstraiCifre(LeggiCampoGriglia(a->DAT.iNcColSfo)).substr(0, 9);
    colore = std::atoi(cifre.c_str());
    if (colore <= 100) colore = 0;
    ColoreSfondo = colore;
  }
  if (a->DAT.GestScadenzaOk && CampoOk(a, a->DAT.iNcScadenza)) {
    const int32_t oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
    const int32_t scadenza = CompattaTestoData(LeggiCampoGriglia(a->DAT.iNcScadenza));
    if (oggi + a->DAT.ggAvvisoScadenza < scadenza)
      colore = 0;
    else if (colore <= 100)
      colore = ColoreScadenzaVicina;
  }
  const TColor griglie = colore > 100 ? static_cast<TColor>(colore) : TrovaColoreArchivio(a->TipoArc7, true);
  for (TStringGrid* g : GrigliePagine) g->Color = griglie;
}

// ---------------------------------------------------------------------------------------------
// Readying for typing

void TFormInser::ApplicaPreimpostati(bool applica) {
  RecArchivio* a = ArchivioCorrente;
  if (applica && a) {
    std::string campi = CampiPreimpostati.Campi, valori = CampiPreimpostati.Valori,
                offset = CampiPreimpostati.Offset;
    while (!campi.empty()) {
      const int n = std::atoi(EstraiParte(campi, '|').c_str());
      const int k = std::atoi(EstraiParte(offset, '|').c_str());
      const std::string v = EstraiParte(valori, '|');
      if (n > 0) ImpostaCampoDef(n, k, v);
    }
    CopiaPagine();
  }
  ChiudiAbilitato = true;
  BitBtn2.Enabled = true;
  Esci1->Enabled = true;
  PageControl1.ActivePage = &TabSheet_Ana;
  PaginaMostrata = 0;
  if (StringGridk2.RowCount > 0) {
    StringGridk2.TopRow = 0;
    StringGridk2.Col = 2;
    StringGridk2.Row = 0;
  }
  // Typing starts in the first value, not in the quick-search box that comes first in tab order.
  StringGridk2.SetFocus();
  AggiornaPannelloAiuto();
  ControllaCampoCorrente(*this, false, false);
  PosizionaBottoneTabella();
  ImpostaBottoniSalva();
}

void TFormInser::ImpostaBottoniSalva() {
  const bool protetto = ModoModifica && CheckBox_sav.Checked;
  BitBtn1.Enabled = !protetto;
  Salva1->Enabled = !protetto;
  ToolButton_sav.Enabled = BitBtn1.Enabled && PaginaMostrata == 0;
  SalvaContinua1->Enabled = ToolButton_sav.Enabled;
  BitBtn2.Enabled = ChiudiAbilitato;
  Esci1->Enabled = ChiudiAbilitato;
}

void TFormInser::AzzeraGriglie() {
  for (int r = 0; r < StringGridk2.RowCount; ++r) StringGridk2.Cells(2, r) = "";
  for (int p = 1; p <= 5; ++p)
    for (int r = 0; r < GrigliePagine[p]->RowCount; ++r) GrigliePagine[p]->Cells(2, r) = "";
  StringGridk1.ClearCells();
  StringGrid_Tab.ClearCells();
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TFormInser::SalvaDati(bool segnala, bool comeNuovo) {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return false;
  ControllaCampoCorrente(*this, false, false);
  const bool magazzino = a->TipoArc7 == AArticoli78;
  std::string qtaPrima, qtaDopo;
  if (ModoModifica && magazzino) {
    EstraiCampoDef(a, RecordBuffer, 22, qtaPrima);
    qtaPrima = TogliSpazi(qtaPrima);
  }
  Modificato = false;
  for (int r = 0; r < StringGridk2.RowCount; ++r) {
    const int campo = CampoRiga(r);
    if (campo <= 0) {
      if (a->AritaAtt2_0Ana1Ric[0] > 0) ScriviLogDebug("@SalvaDati campo", campo);
      continue;
    }
    if (campo - 1 < StringGridk1.RowCount) StringGridk1.Cells(0, campo - 1) = StringGridk2.Cells(2, r);
  }
  if (ModoInserisci) RecordBuffer.clear();
  for (int n = 1; n <= a->Arita; ++n)
    ScriviCampo(a, RecordBuffer, FormattaTestoCampo(a, StringGridk1.Cells(0, n - 1), n), n);
  std::string testo = RecordBuffer;
  if (magazzino) {
    EstraiCampoDef(a, testo, 22, qtaDopo);
    qtaDopo = TogliSpazi(qtaDopo);
  }
  auto campoDef = [a, &testo](int d) {
    std::string v;
    EstraiCampoDef(a, testo, d, v);
    return TogliSpazi(v);
  };
  if (ModoModifica) {
    if (CheckBox1.Checked) SystemBeep();
    SalvaElemento(a, ElementoCorrente, testo);
    RecordBuffer = testo;
    ScriviLogArchivio(1, Caption + ": " + campoDef(1));
    if (magazzino && qtaDopo != qtaPrima)
      RegistraVariazioneQta(9, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi, "", qtaPrima, qtaDopo,
                            campoDef(1), campoDef(3), campoDef(4), "", "Modifica Anagrafica");
  } else if (ModoInserisci) {
    const int k = a->DAT.CAMPO_EL_CONTR;
    if (CampoOk(a, k)) {
      std::string valore;
      EstraiCampoRecord(a, testo, k, valore);
      const std::string etichetta = "Campo \"" + a->DatiCampi[static_cast<size_t>(k)].NomeCampo + "\"";
      if (TestoVuoto(valore)) {
        if (!ChiediSiNo(etichetta + " vuoto confermi inserimento")) return false;
      } else if (a->DAT.ContrDuplFinalOk && ControllaDuplicato(a, valore)) {
        if (!ChiediSiNo(etichetta + " duplicato confermi inserimento")) return false;
      }
    }
    int32_t codice = CalcolaCodiceInterno(a);
    const int32_t numRec = AggiungiAnagrafica(a, testo, codice);
    if (numRec < 0) {
      // The record could not be written: the element is not made, and the values stay for
      // another try.
      Modificato = true;
      return false;
    }
    if (magazzino && TestoNonVuoto(qtaDopo))
      RegistraVariazioneQta(8, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi, "", "", qtaDopo,
                            campoDef(1), campoDef(3), campoDef(4), "", "Inserisci in Anagrafica");
    ELEM* e = AccodaElemento(a, nullptr, codice, numRec, testo);
    e->ValidoGrd = true;
    e->ValidoSel = true;
    e->NREC_FILE1 = 99999999;
    e->NREC_FILE2 = 99999999;
    if (codice > a->MAX_NUMCOD_EL) a->MAX_NUMCOD_EL = codice;
    ScriviLogArchivio(1, Caption + ": " + campoDef(1));
    RecordBuffer.clear();
    ElementoCorrente = e;
    Label1.Caption = "Ins.pos. " + FormattaIntero(a->NUM_EL_ARCH + 1);
    if (segnala) {
      if (CheckBox1.Checked || comeNuovo) SystemBeep();
      if (ParametriSys.SegnalaInserAnagOk || comeNuovo) MostraMessaggio("Inserimento effettuato");
    }
    if (CheckBox2.Checked && CheckBox2.Visible) AzzeraGriglie();
  }
  // Photo.
  if (FotoCancellata) {
    FotoCancellata = false;
    FotoCambiata = false;
    if (ElementoCorrente) DeleteFile(CreaNomeFoto(a, ElementoCorrente));
  }
  if (FotoCambiata) {
    FotoCambiata = false;
    // A hidden picture is not written: what the user does not see is not saved over the old one.
    if (!CheckBox_VisFoto.Checked)
      Image_Foto.Visible = false;
    else if (ElementoCorrente)
      FrameVsFt.SalvaFoto(a, ElementoCorrente);
  }
  if (a->DAT.UltimoCodBar != a->DAT.PrecCodBar) SaveDatiArchMulti(a);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Deleting

bool TFormInser::CancellaElementoCorrente(bool massa) {
  RecArchivio* a = ArchivioCorrente;
  ELEM* e = ElementoCorrente;
  if (!a || !e) return false;
  if (massa) {
    // A pass over many elements runs under the record file's exclusive lock that the caller took
    // for the whole pass; without it nothing is deleted, so no other station ever writes the
    // file meanwhile.
    if (a->NUM_APRI <= 0) return false;
  } else {
    std::string nome;
    LeggiCampoDefElemento(a, e, 1, nome);
    ScriviLogArchivio(1, Caption + ": " + TogliSpazi(nome));
  }
  bool fatto = false;
  try {
    fatto = CancellaElemento(a, e);
  } catch (const std::exception&) {
    fatto = false;
  }
  if (!fatto) {
    MostraErrore("Cancellazione non riuscita");
    return false;
  }
  DeleteFile(CreaNomeFoto(a, e));
  StaccaElemento(a, e);
  e->ValidoSel = e->ValidoGrd = false;
  if (a->NUM_EL_ARCH > 0) --a->NUM_EL_ARCH;
  ElementoCorrente = nullptr;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TFormInser::ChiediSalvataggio() {
  if ((!Modificato && !FotoCambiata) || (!ModoInserisci && !ModoModifica)) return true;
  switch (ChiediSalvaModifiche()) {
    case 1:
      if (!SalvaDati(true, false)) {
        Modificato = true;
        return false;
      }
      Confermato = true;
      return true;
    case 2:
      return true;
    default:
      return false;
  }
}

void TFormInser::FormCloseQuery(TObject*, bool& CanClose) {
  if (BitBtn1.Enabled && BitBtn1.Visible) CanClose = ChiediSalvataggio();
}

void TFormInser::MostraAvvisoNote() {
  // The warning notes of an element belong to the notes window, not part of the program yet.
}

void TFormInser::MemorizzaOpzioniFinestra() {
  RecArchivio* a = ArchivioCorrente;
  UltInser.InserVal1 = CheckBox1.Checked;
  UltInser.InserVal2 = CheckBox2.Checked;
  if (CheckBox4.Visible) UltInser.InserVal3 = CheckBox4.Checked;
  if (!a) return;
  const int vista = RadioGroup_Help.ItemIndex;
  const bool cambio = CheckBox_VisFoto.Checked || (!ModoInserisci && vista != a->DAT.TpVisHelpIns);
  if (cambio != a->DAT.VisFotoInsOk) {
    if (!ModoInserisci) a->DAT.TpVisHelpIns = vista;
    a->DAT.VisFotoInsOk = CheckBox_VisFoto.Checked;
    SaveDatiArch(a);
  }
}
