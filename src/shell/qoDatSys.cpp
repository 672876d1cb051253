// The window "Dati di Sistema".
#include "shell/qoDatSys.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParInt.h"
#include "archive/qoParLin.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "common/HelpHtml.h"
#include "common/qoArroSc.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoNonDisp.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qoPosaControlli.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/qoDatSysForm.h"

namespace qoDatSys {
namespace {

constexpr int kLarghezza = 780;
constexpr int kAltezza = 560;

const char* const kDidascalieArr[kRigheArrotondamento] = {
    "Prezzi di Vendita",   "Importi",          "Costi di Acquisto", "Totali Documenti",
    "Importi Prima Nota",  "Importi Estratti Conto", "Importi Scadenze", "Importi in Euro",
    "Quantità ",           "Percentuali +",    "Percentuali -"};

// The format code of each row of "Arrotondamenti".
int* CodiceArr(int riga) {
  RecParametriSys& P = ParametriSys;
  int* const codici[kRigheArrotondamento] = {&P.FormatoPrezzi,      &P.FormatoImportiDoc, &P.FormatoCosti,
                                             &P.FormatoImporti,     &P.FormatoImportiPnota, &P.FormatoImportiEstC,
                                             &P.FormatoImportiScad, &P.FormatoImportiEuro, &P.FormatoQuantita,
                                             &OpzioniComuni.FormatoPercentuali, &P.FormatoPercentualiNeg};
  return codici[riga];
}

const char* const kCartelleSalvaPredefinite[3] = {".Salva1", ".Salva2", ".Salva3"};
const char* const kTitoliCartelleSalva[3] = {"Prima directory di salvataggio", "Seconda directory di salvataggio",
                                             "Terza directory di salvataggio"};

// The menu lists: captions, items and the first character of each in its preference text.
struct ListaMenu {
  const char* caption;
  std::vector<const char*> voci;
  int inizio;  // 0 for sales, 6 for purchases
};
const ListaMenu kListeMenu[6] = {
    {" Orizzontale Vendite ", {"Vendita", "Incassi", "Preventivi", "Ordini", "DdT", "Fatture"}, 0},
    {" Orizzontale Acquisti ", {"Carico", "Pagamento", "Ordini", "DdT", "Fatture"}, 6},
    {" Verticale Vendite ", {"Vendita", "Incassi", "Preventivi", "Ordini", "DdT", "Fatture"}, 0},
    {" Verticale Acquisti ",
     {"Carico Manuale", "Carico da Inventario", "Registra Pagamento", "Ordini", "DdT", "Fatture"}, 6},
    {" \"Trasferisci\" Vendite ",
     {"Preventivi > Ordini", "Preventivi > DdT", "Preventivi > Fatture", "Ordini > DdT", "Ordini > Fatture",
      "DdT > Fatture"},
     0},
    {" \"Trasferisci\" Acquisti ", {"Ordini > DdT", "Ordini > Fatture", "DdT > Fatture"}, 6}};

// The preference text of each list (two lists share one text).
std::string& TestoMenu(int lista) {
  return lista < 2 ? UltPgm.IconeMenu1 : lista < 4 ? UltPgm.IconeMenu2 : UltPgm.IconeMenu3;
}

void Posa(TControl& c, int l, int t, int w, int h) { c.SetBounds(l, t, w, h); }

void Spin(TSpinEdit& s, int x, int y, int w, int minimo, int massimo) {
  s.SetBounds(x, y, w, 21);
  s.MinValue = minimo;
  s.MaxValue = massimo;
}

void Bottone(TButton& b, const std::string& caption, const std::string& hint, int x, int y, int w, TNotifyEvent e) {
  b.Caption = caption;
  b.Hint = hint;
  b.ShowHint = !hint.empty();
  b.SetBounds(x, y, w, 23);
  b.OnClick = std::move(e);
}

int MassimaPostazione() { return Rete.MultiUtenteOk ? std::max(1, Rete.NumeroPostazioni) : 1; }

bool Carattere(const std::string& t, size_t i) { return i >= t.size() || t[i] != 'N'; }

}  // namespace
}  // namespace qoDatSys

std::string CartellaSceltaRelativa(const std::string& scelta) {
  std::string c = scelta;
  while (c.size() > 1 && (c.back() == '/' || c.back() == '\\')) c.pop_back();
  const std::string programma = CartelleProgramma.CartellaProgramma;
  std::string base = programma;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty() || c.size() < base.size() || Maiuscolo(c.substr(0, base.size())) != Maiuscolo(base))
    return c;
  std::string resto = TogliSpazi(c.substr(base.size()));
  // Only a whole folder name matches: "/prog2" is not inside "/prog".
  if (!resto.empty() && resto[0] != '/' && resto[0] != '\\') return c;
  while (!resto.empty() && (resto[0] == '/' || resto[0] == '\\')) resto.erase(0, 1);
  if (resto.empty()) return {};
  return "." + resto;
}

// ---------------------------------------------------------------------------------------------
// Layout

TFormDatSys::TFormDatSys() : TForm("TFormDatSys") {
  Name = "FormDatSys";
  Caption = "Dati di Sistema";
  Position = poScreenCenter;
  SetClientSize(qoDatSys::kLarghezza, qoDatSys::kAltezza);
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla});
  Cornice.OnShow = Evento(this, &TFormDatSys::FormShow);
  OnClose = Evento(this, &TFormDatSys::FormClose);

  PreparaBottone(BitBtn_Ok, "OK", 8, Evento(this, &TFormDatSys::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  PreparaBottone(BitBtn_Ripristina, "Ripristina", 96, Evento(this, &TFormDatSys::BitBtn_RipristinaClick));
  BitBtn_Ripristina.Hint = "Ripristina tutti i parametri di default del programma";
  BitBtn_Ripristina.ShowHint = true;
  PreparaBottone(BitBtn_Help, "Help", 184, Evento(this, &TFormDatSys::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;
  BitBtn_Annulla.Caption = "Annulla";
  qoDatSys::Posa(BitBtn_Annulla, 272, 8, kLarghezzaBottone, kAltezzaBottone);
  PosaCasella(CheckBox_AttPar, "Modifica", 372, 12, 80);
  CheckBox_AttPar.OnClick = Evento(this, &TFormDatSys::VisibilitaClick);
  PosaCasella(CheckBox_Aiuto, "Note di aiuto", 660, 12, 110);
  Panel1n.Top = qoDatSys::kAltezza;
  Panel_Aiuto.Top = qoDatSys::kAltezza - 100;
  Panel_Aiuto.Align = alBottom;
  Panel_Aiuto.Height = 56;
  Panel_Aiuto.BevelOuter = bvLowered;
  RichEdit_Aiuto.Align = alClient;
  RichEdit_Aiuto.ReadOnly = true;
  RichEdit_Aiuto.Color = clInfoBk;
  Panel_Origine.Top = qoDatSys::kAltezza - 160;
  Panel_Origine.Align = alBottom;
  Panel_Origine.Height = 20;
  Panel_Origine.BevelOuter = bvNone;
  PosaEtichetta(Label_Origine, "Origine :   ", 8, 4, 760);

  PageControl1.Align = alClient;
  const std::pair<TTabSheet*, const char*> pagine[] = {
      {&TabSheet_Pred, "Predefiniti"}, {&TabSheet_Arr, "Arrotondamenti"}, {&TabSheet_Vari, "Vari"},
      {&TabSheet_Multi, "Multiutenza"}, {&TabSheet_Salva, "Salvataggi"}, {&TabSheet_Int, "Intestatario"},
      {&TabSheet_Pnot, " P.Nota "},      {&TabSheet_StF, "St. Fiscale"},   {&TabSheet_Pers, "Personalizza"},
      {&TabSheet_Menu, "  Menu  "}};
  int tag = 100;
  for (auto [p, c] : pagine) {
    p->Caption = c;
    p->Tag = tag;
    tag += 100;
  }
  auto visibilita = Evento(this, &TFormDatSys::VisibilitaClick);
  int nota = 1;
  auto conNota = [&nota](TControl& c) { c.Tag = nota++; };

  // ---- "Predefiniti": left column
  const std::pair<TCheckBox*, const char*> sinistra[] = {
      {&CheckBox1, "Prezzi di vendita IVA compresa"},
      {&CheckBox2, "Costi d'acquisto IVA compresa"},
      {&CheckBox4, "Utilizzare lo spazio per separare le migliaia"},
      {&CheckBox5, "Troncare la parte non visualizzata dei decimali"},
      {&CheckBox7, "Saldo Estratto Conto = Avere - Dare"},
      {&CheckBox8, "Sommare gli sconti testata a quelli dettaglio doc."},
      {&CheckBox9, "Visualizzare le scadenze all'avvio del programma"},
      {&CheckBox6, "Stampare la data odiena nelle stampe"}};
  int y = 8;
  for (auto [c, t] : sinistra) {
    PosaCasella(*c, t, 8, y, 330);
    conNota(*c);
    y += 20;
  }
  PosaGruppo(RadioGroup3, "Menu icone iniziale",
         {"Ultimo", "Anagrafica", "Vendite", "Acquisti", "E/Conti", "Magazzino", "P.Nota", "Scadenze", "Analisi"}, 8,
         y + 2, 330, 76, 3);
  RadioGroup3.Hint = "Indica il menu con le icone che si deve visualizzare all'avvio del programma";
  RadioGroup3.ShowHint = true;
  conNota(RadioGroup3);
  y += 84;
  const std::pair<TCheckBox*, const char*> sotto[] = {
      {&CheckBox26, "Negli articoli dare priorità al codice articolo e non al codice interno"},
      {&CheckBox31, "Inserire il numero utente nel terzo codice cliente relativo all'analisi vendite"},
      {&CheckBox_prod, "Disattivare modulo produzione"},
      {&CheckBox_ImpEs, "Sommare il totale IVA esente nell'imponibile dei documenti"},
      {&CheckBox30, "Anno a due cifre (Es. 04/10/08)"},
      {&CheckBox_sec, "Riportare le scadenze dei documenti negli estratti conti"},
      {&CheckBox_RiBa, "Riportare i dati per le Ri.Ba. nelle scadenze clienti"}};
  for (auto [c, t] : sotto) {
    PosaCasella(*c, t, 8, y, 420);
    conNota(*c);
    y += 20;
  }
  CheckBox_prod.OnClick = Evento(this, &TFormDatSys::CheckBox_prodClick);
  // ---- "Predefiniti": right column
  GroupBox_Segnala.Caption = "Segnalare con un messaggio ...";
  qoDatSys::Posa(GroupBox_Segnala, 440, 4, 330, 84);
  PosaCasella(CheckBox_ScDiff, "Se viene scaricata o contabilizzata una fattura differita", 8, 18, 310);
  PosaCasella(CheckBox24, "Se il prezzo di vendita è minore o uguale al costo di acquisto", 8, 38, 318);
  PosaCasella(CheckBox11, "L'inserimento dell'anagrafica", 8, 58, 310);
  for (TCheckBox* c : {&CheckBox_ScDiff, &CheckBox24, &CheckBox11}) conNota(*c);
  GroupBox_Gestire.Caption = "Gestire:";
  qoDatSys::Posa(GroupBox_Gestire, 440, 92, 330, 236);
  const std::pair<TCheckBox*, const char*> gestire[] = {
      {&CheckBox_TabPrz, "La Tabella dei Prezzi x Quantità"},
      {&CheckBox_TabUnc, "Tabella unica per ogni articolo"},
      {&CheckBox28, "L’esportazione documenti FILCONAD"},
      {&CheckBox_file, "Le finestre di dialogo per i file"},
      {&CheckBox_db, "La distinta base nei documenti"},
      {&CheckBox_db_dupl, "duplicare"},
      {&CheckBox_omg, "L'IVA per i prodotti omaggio"},
      {&CheckBox_Exp, "L'esportazione dei documenti"},
      {&CheckBox3, "Gli archivi personalizzabili"},
      {&CheckBox_Qimp, "La quantità impegnata/in arrivo"}};
  y = 18;
  for (auto [c, t] : gestire) {
    const bool rientro = c == &CheckBox_TabUnc || c == &CheckBox_db_dupl;
    PosaCasella(*c, t, rientro ? 28 : 8, y, rientro ? 196 : 218);
    conNota(*c);
    y += 21;
  }
  CheckBox_TabPrz.OnClick = visibilita;
  CheckBox_db.OnClick = visibilita;

  // ---- "Arrotondamenti"
  for (int i = 0; i < kRigheArrotondamento; ++i) {
    LabelArr[i].SetParent(&TabSheet_Arr);
    EditArr[i].SetParent(&TabSheet_Arr);
    BitBtnArr[i].SetParent(&TabSheet_Arr);
    PosaEtichetta(LabelArr[i], qoDatSys::kDidascalieArr[i], 16, 14 + 28 * i, 150);
    qoDatSys::Posa(EditArr[i], 170, 10 + 28 * i, 300, 21);
    EditArr[i].ReadOnly = true;
    EditArr[i].Tag = i;
    EditArr[i].OnClick = Evento(this, &TFormDatSys::ArrotondamentoClick);
    qoDatSys::Bottone(BitBtnArr[i], "...", "Consente la modifica del tipo di arrotondamento", 476, 9 + 28 * i, 28,
            Evento(this, &TFormDatSys::ArrotondamentoClick));
    BitBtnArr[i].Tag = i;
  }
  PosaCasella(CheckBox32, "Riportare eventuale arrotondamento di un centesimo nell'imposta", 16,
          14 + 28 * kRigheArrotondamento, 500);
  conNota(CheckBox32);

  // ---- "Vari"
  PosaGruppo(RadioGroup1, "Aggiorna anagrafica dagli estratti conto",
         {"No", "Si, rif. stesso periodo anno precedente", "Si, rif. tutto l'anno precedente"}, 8, 8, 320, 76);
  conNota(RadioGroup1);
  PosaEtichetta(Label_Iva, "IVA default da utilizzare in %", 8, 98, 250);
  qoDatSys::Spin(SpinEdit1, 262, 94, 60, 0, 99);
  PosaEtichetta(Label_MaxFor, "Max caratteri ultimo Fornitore", 8, 126, 250);
  qoDatSys::Spin(SpinEdit2, 262, 122, 60, 0, 99);
  PosaEtichetta(Label_Aumento, "% per il controllo dell'aumento dei costi di acquisto", 8, 154, 250);
  qoDatSys::Posa(Edit26, 262, 150, 60, 21);
  Edit26.Hint = "Viene segnalato l'aumento del costo d'acquisto";
  Edit26.ShowHint = true;
  Edit26.Alignment = taRightJustify;
  for (TControl* c : {static_cast<TControl*>(&SpinEdit1), static_cast<TControl*>(&SpinEdit2),
                      static_cast<TControl*>(&Edit26)})
    conNota(*c);
  PosaGruppo(RadioGroup4, "Calcolo provvigione Agenti", {"no", "% sugli articoli", "% sugli agenti", "% sui clienti"}, 340,
         8, 320, 76, 2);
  conNota(RadioGroup4);
  PosaEtichetta(Label_Carattere, "Dimensioni carattere di stampa", 340, 98, 250);
  qoDatSys::Spin(SpinEdit9, 596, 94, 60, 6, 20);
  PosaEtichetta(Label_Ragg1, "In \"Raggruppa Art.\" usare solo i primi", 340, 126, 220);
  qoDatSys::Spin(SpinEdit11, 564, 122, 50, 0, 30);
  PosaEtichetta(Label_Ragg2, "caratteri del codice", 340, 150, 200);
  conNota(SpinEdit9);
  conNota(SpinEdit11);
  const std::pair<TCheckBox*, const char*> vari[] = {
      {&CheckBox_Promz, "Attivare le promozioni (es. offerte sul volantino)"},
      {&CheckBox_VsPdf, "Visualizzare i documenti in Pdf dopo la loro creazione"},
      {&CheckBox33, "Consentire la Ricerca degli Articoli nei comandi del menu Magazzino"},
      {&CheckBox_Lcf, "Legare i costi ultimi ai Fornitori"},
      {&CheckBox21, "Vis. comandi di conversione monetarea"}};
  y = 186;
  for (auto [c, t] : vari) {
    PosaCasella(*c, t, 8, y, 600);
    conNota(*c);
    y += 22;
  }

  // ---- "Multiutenza"
  PosaEtichetta(Label_SoloMulti, "Utilizzabili solo nella versione multiutente", 8, 8, 400);
  Label_SoloMulti.Font.Style = fsBold;
  PosaEtichetta(Label_DirServer, "Cartella Dati", 8, 34, 120);
  qoDatSys::Posa(Edit_DirServer, 130, 30, 360, 21);
  conNota(Edit_DirServer);
  qoDatSys::Bottone(BitBtn_SelServer, "Seleziona", "", 496, 29, 80, Evento(this, &TFormDatSys::BitBtn_SelServerClick));
  qoDatSys::Bottone(BitBtn_DefServer, "D", "Riporta il percorso di Default", 580, 29, 28,
          Evento(this, &TFormDatSys::BitBtn_DefServerClick));
  PosaEtichetta(Label_Codice, "Codice identificativo utente", 8, 66, 170);
  qoDatSys::Spin(SpinEdit4, 180, 62, 60, 1, 99);
  conNota(SpinEdit4);
  PosaEtichetta(Label_Univoco,
            "Il codice identificativo utente deve essere univoco per ogni utente collegato al Server", 8, 90, 640);
  PosaEtichetta(Label_Nome, "Nome", 260, 66, 40);
  qoDatSys::Posa(Edit10, 300, 62, 190, 21);
  conNota(Edit10);
  PosaCasella(CheckBox25, "Controllare l'integrità degli archivi", 8, 114, 230);
  CheckBox25.OnClick = visibilita;
  PosaEtichetta(Label_Ogni, "ogni", 244, 116, 30);
  qoDatSys::Spin(SpinEdit10, 276, 112, 50, 1, 365);
  PosaEtichetta(Label_Giorni, "giorni", 332, 116, 50);
  conNota(CheckBox25);
  PosaCasella(CheckBox_AltreDir, "Altre cartelle ...", 8, 144, 200);
  CheckBox_AltreDir.OnClick = visibilita;
  PosaCasella(CheckBox_cart, "Riporta intero percorso", 300, 144, 200);
  CheckBox_cart.Hint = "Indica se riportare il percorso per intero della cartella selezionata";
  CheckBox_cart.ShowHint = true;
  conNota(CheckBox_AltreDir);
  conNota(CheckBox_cart);
  qoDatSys::Posa(Panel_AltreDir, 0, 166, 660, 96);
  Panel_AltreDir.BevelOuter = bvNone;
  struct Altra {
    TLabel* l;
    const char* caption;
    TEdit* e;
    TButton* serv;
    const char* hint;
    TButton* sel;
  };
  const Altra altre[] = {
      {&Label_DirPnot, "Cartella prima nota", &Edit_DirPnot, &BitBtn_ServPnot,
       "Riporta lo stesso percorso del Server per la Prima Nota", &BitBtn_SelPnot},
      {&Label_DirPdf, "Cartella doc. digitali", &Edit_DirPdf, &BitBtn_ServPdf,
       "Riporta lo stesso percorso del Server per i documenti in PDF stampati in modo automatico", &BitBtn_SelPdf},
      {&Label_DirStPdf, "Cartella di scambio", &Edit_DirStPdf, &BitBtn_ServStPdf,
       "Riporta lo stesso percorso del Server per la Cartella di scambio", &BitBtn_SelStPdf}};
  y = 6;
  int n = 0;
  for (const Altra& a : altre) {
    PosaEtichetta(*a.l, a.caption, 8, y + 4, 120);
    qoDatSys::Posa(*a.e, 130, y, 360, 21);
    conNota(*a.e);
    qoDatSys::Bottone(*a.sel, "Seleziona", "", 496, y - 1, 80, Evento(this, &TFormDatSys::BitBtn_SelAltraClick));
    qoDatSys::Bottone(*a.serv, "S", a.hint, 580, y - 1, 28, Evento(this, &TFormDatSys::BitBtn_ServAltraClick));
    a.sel->Tag = a.serv->Tag = n++;
    y += 30;
  }
  PosaEtichetta(Label_Utenti, "Utenti collegati:", 8, 274, 640);

  // ---- "Salvataggi"
  PosaEtichetta(Label_Salva, "Parametri per le copie periodiche di salvataggio (backup) degli archivi del programma", 8, 8,
            640);
  Label_Salva.Font.Style = fsBold;
  PosaCasella(CheckBox12, "Effettuare il salvataggio dei dati", 8, 30, 300);
  CheckBox12.OnClick = visibilita;
  conNota(CheckBox12);
  GroupBox_Salvare.Caption = " Salvare ";
  qoDatSys::Posa(GroupBox_Salvare, 8, 52, 656, 110);
  PosaCasella(CheckBox18, "All'avvio del programma", 10, 18, 200);
  PosaCasella(CheckBox19, "All'uscita del programma", 10, 38, 200);
  PosaCasella(CheckBox20, "Ad una determinata ora della giornata", 10, 58, 250);
  CheckBox20.OnClick = visibilita;
  PosaEtichetta(Label_Alle, "Alle:   ore", 30, 84, 60);
  qoDatSys::Spin(SpinEdit3, 92, 80, 44, 0, 23);
  PosaEtichetta(Label_Minuti, "minuti", 184, 84, 40);
  qoDatSys::Spin(SpinEdit5, 140, 80, 44, 0, 59);
  PosaCasella(CheckBox13, "Chiedere conferma prima di effettuare il salvataggio ", 290, 18, 360);
  PosaCasella(CheckBox14, "Ottimizzare controllando la data di archiviazione", 290, 38, 360);
  PosaCasella(CheckBox_Ft, "Effettuare anche il salvataggio delle foto", 290, 58, 360);
  for (TControl* c : {static_cast<TControl*>(&CheckBox18), static_cast<TControl*>(&CheckBox19),
                      static_cast<TControl*>(&CheckBox20), static_cast<TControl*>(&SpinEdit3),
                      static_cast<TControl*>(&SpinEdit5), static_cast<TControl*>(&CheckBox13),
                      static_cast<TControl*>(&CheckBox14), static_cast<TControl*>(&CheckBox_Ft)})
    conNota(*c);
  GroupBox_Cartelle.Caption = " Attiva / Disattiva cartelle di salvataggio ";
  qoDatSys::Posa(GroupBox_Cartelle, 8, 168, 656, 176);
  PosaEtichetta(Label_OgniQuanti, "ogni quanti giorni salvare", 430, 16, 160);
  for (int i = 0; i < 3; ++i) {
    const int yy = 34 + 44 * i;
    CheckBoxCart[i].SetParent(&GroupBox_Cartelle);
    EditCart[i].SetParent(&GroupBox_Cartelle);
    BitBtnSelCart[i].SetParent(&GroupBox_Cartelle);
    BitBtnDefCart[i].SetParent(&GroupBox_Cartelle);
    SpinEditCart[i].SetParent(&GroupBox_Cartelle);
    LabelUltimo[i].SetParent(&GroupBox_Cartelle);
    DateUltimo[i].SetParent(&GroupBox_Cartelle);
    PosaCasella(CheckBoxCart[i], "Cartella " + std::to_string(i + 1), 10, yy + 2, 76);
    CheckBoxCart[i].OnClick = visibilita;
    qoDatSys::Posa(EditCart[i], 90, yy, 240, 21);
    qoDatSys::Bottone(BitBtnSelCart[i], "Seleziona", "", 334, yy - 1, 70, Evento(this, &TFormDatSys::BitBtn_SelCartClick));
    qoDatSys::Bottone(BitBtnDefCart[i], "D", "Riporta il percorso di Default", 406, yy - 1, 22,
            Evento(this, &TFormDatSys::BitBtn_DefCartClick));
    BitBtnSelCart[i].Tag = BitBtnDefCart[i].Tag = i;
    qoDatSys::Spin(SpinEditCart[i], 460, yy, 50, 0, 999);
    PosaEtichetta(LabelUltimo[i], "Ultimo salvataggio", 90, yy + 26, 110);
    qoDatSys::Posa(DateUltimo[i], 204, yy + 22, 110, 21);
    conNota(CheckBoxCart[i]);
    EditCart[i].Tag = BitBtnSelCart[i].Tag;
  }
  // The tags of the buttons name their folder; the edits carry the notes.
  for (int i = 0; i < 3; ++i) EditCart[i].Tag = nota++;
  PosaCasella(CheckBox_mm, "Cartella 3 mensile", 520, 36 + 88, 130);
  CheckBox_mm.Hint = "Viene creata una cartella differente per ogni mese";
  CheckBox_mm.ShowHint = true;
  conNota(CheckBox_mm);

  // ---- "Intestatario"
  GroupBox_Intest.Caption =
      " Dati Utente (Questi dati vengono riportati automaticamente su tutte le stampe dei documenti) ";
  qoDatSys::Posa(GroupBox_Intest, 8, 8, 656, 270);
  for (int i = 0; i < 8; ++i) {
    LabelIntest[i].SetParent(&GroupBox_Intest);
    EditIntest[i].SetParent(&GroupBox_Intest);
    PosaEtichetta(LabelIntest[i], i == 0 ? "Riga 1°" : "  \"    " + std::to_string(i + 1) + "°", 12, 30 + 29 * i, 60);
    qoDatSys::Posa(EditIntest[i], 76, 26 + 29 * i, 560, 21);
    conNota(EditIntest[i]);
  }

  // ---- " P.Nota "
  TabSheet_Pnot.OnShow = Evento(this, &TFormDatSys::TabSheet_PnotShow);
  PosaEtichetta(Label_NumPN, "N. progressivo prima nota contabile", 8, 12, 220);
  qoDatSys::Posa(Edit14, 230, 8, 80, 21);
  Edit14.Alignment = taRightJustify;
  qoDatSys::Bottone(BitBtn_NumPN, "Aggiorna", "Aggiorna il numero di prima nota", 316, 7, 70,
          Evento(this, &TFormDatSys::BitBtn_NumPNClick));
  conNota(Edit14);
  PosaCasella(CheckBox22, "Aggiornare in modo automatico il conto di prima nota \"Incassi/Pagamenti\"", 8, 38, 500);
  CheckBox22.OnClick = visibilita;
  conNota(CheckBox22);
  auto codice = [&](TLabel& l, const char* caption, TEdit& e, TLabel& d, TButton& b, int yy) {
    PosaEtichetta(l, caption, 10, yy + 4, 150);
    qoDatSys::Posa(e, 164, yy, 70, 21);
    e.MaxLength = 5;
    e.Hint = "Se Spazio  viene utilizzato il codice conto";
    e.ShowHint = true;
    e.OnExit = Evento(this, &TFormDatSys::CodiceMovimentoExit);
    qoDatSys::Bottone(b, "...", "", 238, yy - 1, 26, Evento(this, &TFormDatSys::BitBtn_CodiceClick));
    PosaEtichetta(d, "", 270, yy + 4, 360);
    conNota(e);
  };
  GroupBox_Incassi.Caption = "";
  qoDatSys::Posa(GroupBox_Incassi, 8, 58, 656, 100);
  PosaEtichetta(Label_ContoInc, "Conto Incassi/Pagamenti", 10, 18, 150);
  qoDatSys::Posa(ComboBox1, 164, 14, 250, 21);
  ComboBox1.Style = csDropDownList;
  ComboBox1.OnChange = Evento(this, &TFormDatSys::ComboContoChange);
  conNota(ComboBox1);
  codice(Label_Inc, "Codice per gli Incassi", EditPnInc, Label_DesInc, BitBtn_CodInc, 42);
  codice(Label_Pag, "Codice per i Pagamenti", EditPnPag, Label_DesPag, BitBtn_CodPag, 70);
  PosaCasella(CheckBox_iva, "Gestire l'applicazione dell'IVA \"per cassa\"", 8, 166, 500);
  CheckBox_iva.OnClick = visibilita;
  conNota(CheckBox_iva);
  GroupBox_Iva.Caption = "";
  qoDatSys::Posa(GroupBox_Iva, 8, 186, 656, 100);
  PosaEtichetta(Label_ContoIva, "Conto IVA", 10, 18, 150);
  qoDatSys::Posa(ComboBox_IVA, 164, 14, 250, 21);
  ComboBox_IVA.Style = csDropDownList;
  ComboBox_IVA.OnChange = Evento(this, &TFormDatSys::ComboContoChange);
  conNota(ComboBox_IVA);
  codice(Label_IvaAcq, "Codice IVA acquisti", Edit_IVAacq, Label_DesIvaAcq, BitBtn_CodIvaAcq, 42);
  codice(Label_IvaVen, "Codice IVA vendite", Edit_IVAven, Label_DesIvaVen, BitBtn_CodIvaVen, 70);
  PosaGruppo(RadioGroup5, "Gestire i Codici Movimenti ...", {"in forma Tabellare", "ad Albero", "in entrambi i modi"}, 8,
         294, 656, 40, 3);
  conNota(RadioGroup5);

  // ---- "St. Fiscale"
  PosaCasella(CheckBox29, "Gestire la stampa dello scontrino su stampante fiscale", 8, 8, 500);
  CheckBox29.OnClick = visibilita;
  conNota(CheckBox29);
  GroupBox_StF.Caption = " Parametri stampante fiscale ";
  qoDatSys::Posa(GroupBox_StF, 8, 30, 656, 310);
  PosaEtichetta(Label_Modello, "Marca / Modello / Funzionamento ", 10, 20, 300);
  qoDatSys::Posa(ComboBox2, 10, 36, 636, 21);
  ComboBox2.Style = csDropDownList;
  for (const char* m : {"Custom / Kube con collegamento XON-XOFF",
                        "Sarema / Extra, Frontiera, SX3, Sico 6000, club, R503, R1000 con collegamento XON-XOFF",
                        "Modalità \"AutoRun\" per il programma \"WinEcrConf.exe\"",
                        "Linea Olivetti che utilizzano il programma \"ELA Execute\""})
    ComboBox2.Items.Add(m);
  ComboBox2.OnChange = visibilita;
  conNota(ComboBox2);
  GroupBox_Reparti.Caption = " Reparti ";
  qoDatSys::Posa(GroupBox_Reparti, 10, 64, 300, 150);
  RadioButton1.Caption = "Fisso ";
  RadioButton1.SetBounds(10, 20, 60, 17);
  RadioButton1.OnClick = visibilita;
  qoDatSys::Spin(SpinEdit12, 74, 18, 50, 1, 99);
  RadioButton2.Caption = "Variabile in base all'IVA";
  RadioButton2.SetBounds(10, 44, 200, 17);
  RadioButton2.OnClick = visibilita;
  qoDatSys::Posa(StringGrid_Reparti, 10, 64, 170, 80);
  StringGrid_Reparti.ColCount = 2;
  StringGrid_Reparti.RowCount = 5;
  StringGrid_Reparti.FixedCols = 1;
  StringGrid_Reparti.FixedRows = 1;
  StringGrid_Reparti.DefaultRowHeight = 15;
  StringGrid_Reparti.Options = StringGrid_Reparti.Options | goEditing;
  StringGrid_Reparti.Cells(0, 0) = "Reparto";
  StringGrid_Reparti.Cells(1, 0) = "IVA";
  for (int r = 1; r <= 4; ++r) StringGrid_Reparti.Cells(0, r) = std::to_string(r);
  for (TControl* c : {static_cast<TControl*>(&RadioButton1), static_cast<TControl*>(&SpinEdit12),
                      static_cast<TControl*>(&RadioButton2), static_cast<TControl*>(&StringGrid_Reparti)})
    conNota(*c);
  PosaCasella(CheckBox23, "Stampare il \"Codice Articolo\" al posto della \"Descrizione Articolo\"", 10, 222, 500);
  conNota(CheckBox23);
  PosaGruppo(RadioGroup_InizCom1, "Inizializzare la porta COM1 del pc", {"all'avvio", "ad ogni scontrino", "non inizializzare"},
         320, 64, 326, 80);
  conNota(RadioGroup_InizCom1);
  PosaEtichetta(Label_cr, "Cartella di Scambio dati con la stampante fiscale", 320, 70, 326);
  qoDatSys::Posa(Edit_cr, 320, 88, 250, 21);
  qoDatSys::Bottone(BitBtn_SelCr, "Seleziona", "", 574, 87, 72, Evento(this, &TFormDatSys::BitBtn_SelCrClick));
  PosaCasella(CheckBox_00, "Esprimere gli importi in centesimi", 320, 118, 300);
  // The serial port's set-up is for the models on COM1, the exchange folder for the others: the
  // two never show together, in one place.
  for (TControl* c : {static_cast<TControl*>(&Label_cr), static_cast<TControl*>(&Edit_cr),
                      static_cast<TControl*>(&BitBtn_SelCr), static_cast<TControl*>(&CheckBox_00)})
    c->SharesPlaceWith = &RadioGroup_InizCom1;
  conNota(Edit_cr);
  conNota(CheckBox_00);

  // ---- "Personalizza"
  PosaCasella(CheckBox10, "Attiva tutti i comandi riservati del programma", 8, 8, 400);
  CheckBox10.OnClick = visibilita;
  conNota(CheckBox10);
  PosaGruppo(RadioGroup2, "Convertire le operazioni", {"in maiuscolo", "no", "prima maiusc."}, 8, 30, 320, 40, 3);
  PosaGruppo(RadioGroup_tgl, "Inserimento facilitato degli articoli con Taglie e Colori", {"no", "si ", "si Tab. ridotta"},
         340, 30, 324, 40, 3);
  conNota(RadioGroup2);
  conNota(RadioGroup_tgl);
  PosaEtichetta(Label_Titolo, "Titolo \"Preventivi\"", 8, 84, 120);
  qoDatSys::Posa(Edit24, 130, 80, 198, 21);
  Edit24.Hint = "Consente di ridefinire il titolo da dare al modulo \"Preventivi\"";
  Edit24.ShowHint = true;
  conNota(Edit24);
  struct Numero {
    TLabel* l;
    const char* caption;
    TSpinEdit* s;
    int minimo, massimo;
  };
  const Numero numeri[] = {{&Label_Riep, "N. documenti da visualizzare nel riepilogo", &SpinEdit_riep, 0, 9999},
                           {&Label_Mesi, "Mesi prec. da analizzare nella prima nota mag.", &SpinEdit_mm, 1, 120},
                           {&Label_Htab, "Altezza righe tabelle (15-30)", &SpinEdit_Htab, 0, 50},
                           {&Label_Car, "Aumentare il carattere nelle tabelle di punti", &SpinEdit_car, 0, 19},
                           {&Label_sx, "Margine sinistro celle tabelle", &SpinEdit_sxTab, 0, 3}};
  y = 112;
  for (const Numero& nn : numeri) {
    PosaEtichetta(*nn.l, nn.caption, 8, y + 4, 270);
    qoDatSys::Spin(*nn.s, 280, y, 50, nn.minimo, nn.massimo);
    conNota(*nn.s);
    y += 28;
    if (nn.s == &SpinEdit_Htab) {
      PosaEtichetta(Label_Colore, "Colore righe tabelle", 8, y + 4, 140);
      qoDatSys::Posa(Panel6, 150, y, 56, 21);
      qoDatSys::Posa(Panel6f, 210, y, 56, 21);
      for (TPanel* p : {&Panel6, &Panel6f}) {
        p->BevelOuter = bvLowered;
        p->Cursor = crHandPoint;
        p->OnClick = Evento(this, &TFormDatSys::PanelColoreClick);
        conNota(*p);
      }
      qoDatSys::Bottone(BitBtn_Colore, "D", "Ripristina il colore di Default", 270, y - 1, 26,
              Evento(this, &TFormDatSys::BitBtn_ColoreClick));
      y += 28;
    }
  }
  GroupBox_Lettere.Caption = " Dati personali da utilizzare nella comp. delle 'Lettere' ";
  qoDatSys::Posa(GroupBox_Lettere, 340, 80, 324, 108);
  const std::pair<TLabel*, TEdit*> firme[] = {{&Label_DL1, &Edit_DL1}, {&Label_DL2, &Edit_DL2}, {&Label_DL3, &Edit_DL3}};
  y = 22;
  n = 1;
  for (auto [l, e] : firme) {
    PosaEtichetta(*l, "Firma " + std::to_string(n++), 10, y + 4, 50);
    qoDatSys::Posa(*e, 64, y, 250, 21);
    conNota(*e);
    y += 28;
  }
  PosaCasella(CheckBox_dtc, "Differenziare le tabelle di taglie e colori in base alla categoria", 340, 200, 324);
  PosaCasella(CheckBox_OrdAlf, "Nell’ordinamento considerare solo i caratteri alfanumerici", 340, 222, 324);
  PosaCasella(CheckBox_RigaEv, "Evidenziare la riga attiva nelle tabelle", 340, 244, 324);
  for (TCheckBox* c : {&CheckBox_dtc, &CheckBox_OrdAlf, &CheckBox_RigaEv}) conNota(*c);

  // ---- "  Menu  "
  GroupBox_Attiva.Caption = " Attivare il menu ... ";
  qoDatSys::Posa(GroupBox_Attiva, 8, 8, 200, 64);
  PosaCasella(CheckBox_oriz, "Orizzontale", 12, 18, 150);
  PosaCasella(CheckBox_vert, "Verticale", 12, 40, 150);
  CheckBox_oriz.OnClick = visibilita;
  CheckBox_vert.OnClick = visibilita;
  conNota(CheckBox_oriz);
  conNota(CheckBox_vert);
  for (int i = 0; i < 6; ++i) {
    GroupBoxMenu[i].SetParent(&TabSheet_Menu);
    CheckListMenu[i].SetParent(&GroupBoxMenu[i]);
    GroupBoxMenu[i].Caption = qoDatSys::kListeMenu[i].caption;
    qoDatSys::Posa(GroupBoxMenu[i], 216 + 150 * (i % 3 == 0 ? 0 : 0) + (i % 2) * 152 + (i / 2 == 2 ? 0 : 0), 8 + (i / 2) * 112,
         148, 108);
    CheckListMenu[i].Align = alClient;
    for (const char* v : qoDatSys::kListeMenu[i].voci) CheckListMenu[i].Items.Add(v);
    conNota(GroupBoxMenu[i]);
  }
  PosaCasella(CheckBox_Fp, "Aprire tutte le finestre nella finestra principale", 8, 350, 400);
  conNota(CheckBox_Fp);
  qoDatSys::Posa(Image_Menu, 8, 80, 200, 250);
  Image_Menu.Stretch = true;
  Image_Menu.Proportional = true;

  NoteAiuto.Collega(*this, Name, RichEdit_Aiuto, Panel_Aiuto, CheckBox_Aiuto, UltStampe.MostraPannelloAiuto);
}

// ---------------------------------------------------------------------------------------------
// Filling and copying back

void TFormDatSys::RiempiControlli() {
  Riempimento = true;
  const RecParametriSys& P = ParametriSys;
  CheckBox1.Checked = P.PrezziIvaCompresaOk;
  CheckBox2.Checked = P.CostiIvaCompresaOk;
  CheckBox4.Checked = OpzioniNumeri.MigliaiaConSpazio;
  CheckBox5.Checked = OpzioniNumeri.ArrotondamentoAttivo;
  CheckBox7.Checked = P.SaldoAvereMenoDareOk;
  CheckBox8.Checked = P.SommaScontiTestataOk;
  CheckBox9.Checked = UltScadenze.ScadenzeAvvioOk;
  CheckBox6.Checked = OpzioniComuni.DataStampeOk;
  RadioGroup3.ItemIndex = std::clamp(P.MenuIconeIniziale, 0, 8);
  CheckBox26.Checked = P.PrioritaCodArticoloOk;
  CheckBox31.Checked = P.NumUtenteCodCliente3Ok;
  CheckBox_prod.Checked = P.ProduzioneDisattivaOk;
  CheckBox_ImpEs.Checked = P.IvaEsenteImponibileOk;
  CheckBox30.Checked = OpzioniDate.AnnoDueCifre;
  CheckBox_sec.Checked = P.ScadenzeInEstrattiOk;
  CheckBox_RiBa.Checked = P.RiBaNelleScadenze;
  CheckBox_ScDiff.Checked = P.SegnalaScaricoDifferitaOk;
  CheckBox24.Checked = P.SegnalaPrezzoCostoOk;
  CheckBox11.Checked = P.SegnalaInserAnagOk;
  CheckBox_TabPrz.Checked = P.TabellaPrezziQtaOk;
  CheckBox_TabUnc.Checked = P.TabellaPrezziUnicaOk;
  CheckBox28.Checked = P.EsportazioneConadOk;
  CheckBox_file.Checked = OpzioniDialoghi.DialoghiFileWindowsOk;
  CheckBox_db.Checked = P.DistintaBaseDocOk;
  CheckBox_db_dupl.Checked = P.DuplicaDistintaOk;
  CheckBox_omg.Checked = P.IvaOmaggiOk;
  CheckBox_Exp.Checked = P.EsportazioneDocOk;
  CheckBox3.Checked = OpzioniComuni.ArchiviPersonalizzabiliOk;
  CheckBox_Qimp.Checked = P.GestImpegnatoOk;

  for (int i = 0; i < kRigheArrotondamento; ++i) {
    CodiciArr[i] = *qoDatSys::CodiceArr(i);
    EditArr[i].Text = DescriviArrotondamento(CodiciArr[i]);
  }
  LabelArr[7].Caption = "Importi in Lire";
  CheckBox32.Checked = ArrotondaImpostaOk;

  RadioGroup1.ItemIndex = std::clamp(P.AggiornaAnagDaEstC, 0, 2);
  SpinEdit1.Value = static_cast<int>(P.IvaDefault);
  SpinEdit2.Value = P.MaxCaratteriUltFornitore;
  Edit26.Text = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, P.PercAumentoCosti);
  RadioGroup4.ItemIndex = std::clamp(P.CalcoloProvvigioni, 0, 3);
  SpinEdit9.Value = P.DimCarattereStampa;
  SpinEdit11.Value = P.RaggruppaPrimiCaratteri;
  CheckBox_Promz.Checked = P.PromozioniOk;
  CheckBox_VsPdf.Checked = OpzioniGriglie.ApriFileCreatiOk;
  CheckBox33.Checked = P.RicercaArticoliMagOk;
  CheckBox_Lcf.Checked = P.CostiUltimiFornitoriOk;
  CheckBox21.Checked = P.ComandiConversioneOk;

  Edit_DirServer.Text = Cartelle.CartellaServer;
  Edit_DirPnot.Text = Cartelle.CartellaPrimaNota;
  Edit_DirPdf.Text = Cartelle.CartellaDocDigitali;
  Edit_DirStPdf.Text = Cartelle.CartellaScambio;
  SpinEdit4.MaxValue = qoDatSys::MassimaPostazione();
  SpinEdit4.Value = std::clamp(Rete.NumPostazione, 1, qoDatSys::MassimaPostazione());
  Edit10.Text = OpzioniComuni.NomeUtentePostazione;
  CheckBox25.Checked = P.ControllaIntegritaOk;
  SpinEdit10.Value = P.IntegritaOgniGiorni;
  CheckBox_AltreDir.Checked = false;
  CheckBox_cart.Checked = false;

  CheckBox12.Checked = P.SalvataggioOk;
  CheckBox18.Checked = P.SalvaAvvioOk;
  CheckBox19.Checked = P.SalvaUscitaOk;
  CheckBox20.Checked = P.SalvaOraOk;
  SpinEdit3.Value = P.SalvaOra;
  SpinEdit5.Value = P.SalvaMinuti;
  CheckBox13.Checked = P.ConfermaSalvataggioOk;
  CheckBox14.Checked = P.OttimizzaSalvataggioOk;
  CheckBox_Ft.Checked = P.SalvaFotoOk;
  const bool attive[3] = {P.SalvaCartella1Ok, P.SalvaCartella2Ok, P.SalvaCartella3Ok};
  const std::string cartelle[3] = {Cartelle.CartellaSalva1, Cartelle.CartellaSalva2, Cartelle.CartellaSalva3};
  const int giorni[3] = {P.SalvaOgniGiorni, P.Cartella3MensileVal1, P.Cartella3MensileVal2};
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  for (int i = 0; i < 3; ++i) {
    CheckBoxCart[i].Checked = attive[i];
    EditCart[i].Text = cartelle[i];
    SpinEditCart[i].Value = giorni[i];
    if (ultimi[i] > 100) DateUltimo[i].Date = ConvertiDataCompatta(ultimi[i]);
  }
  CheckBox_mm.Checked = P.Cartella3MensileOk;

  for (int i = 0; i < 8; ++i) EditIntest[i].Text = OpzioniComuni.DatiIntestatario[i];

  Edit14.Text = std::to_string(PrimaNota.NumProgrPNota);
  CheckBox22.Checked = P.AggiornaContoPnotaOk;
  CheckBox_iva.Checked = P.IvaPerCassaOk;
  for (TComboBox* c : {&ComboBox1, &ComboBox_IVA}) {
    c->Clear();
    if (ServiziPrimaNota.CaricaComboConti) ServiziPrimaNota.CaricaComboConti(*c, false);
  }
  ComboBox1.ItemIndex = ComboBox1.Items.IndexOf(LeggiDescrizioneConto(std::to_string(P.ContoIncassiPagamenti)));
  ComboBox_IVA.ItemIndex = ComboBox_IVA.Items.IndexOf(LeggiDescrizioneConto(std::to_string(P.ContoIva)));
  EditPnInc.Text = P.CodMovIncassi;
  EditPnPag.Text = P.CodMovPagamenti;
  Edit_IVAacq.Text = P.CodMovIvaAcquisti;
  Edit_IVAven.Text = P.CodMovIvaVendite;
  RadioGroup5.ItemIndex = std::clamp(P.GestioneCodiciMovimenti, 0, 2);

  CheckBox29.Checked = P.GestStampaScontrinoOk;
  ComboBox2.ItemIndex = std::clamp(P.ModelloStampanteFiscale, 0, ComboBox2.Items.Count() - 1);
  SpinEdit12.Value = std::clamp(P.RepartoPrincipale, 1, 99);
  RadioButton2.Checked = P.RepartoVariabileIvaOk;
  RadioButton1.Checked = !P.RepartoVariabileIvaOk;
  for (int r = 1; r <= 4; ++r) StringGrid_Reparti.Cells(1, r) = std::to_string(P.IvaReparti[r - 1]);
  CheckBox23.Checked = P.ScontrinoCodArticoloOk;
  RadioGroup_InizCom1.ItemIndex = std::clamp(P.InizializzaCom1, 0, 2);
  Edit_cr.Text = Cartelle.CartellaRegCassa;
  CheckBox_00.Checked = P.ImportiCentesimiOk;

  CheckBox10.Checked = OpzioniComuni.ComandiRiservati;
  RadioGroup2.ItemIndex = std::clamp(OpzioniComuni.ConvertiOperazioni, 0, 2);
  RadioGroup_tgl.ItemIndex = std::clamp(P.TaglieColoriFacilitato, 0, 2);
  Edit24.Text = OpzioniComuni.TitoloPreventivi;
  SpinEdit_riep.Value = P.NumDocRiepilogo;
  SpinEdit_mm.Value = P.MesiPnotaMag;
  SpinEdit_Htab.Value = OpzioniGriglie.AltezzaRigheGriglie;
  Panel6.Color = P.ColoreRigheGriglia;
  Panel6f.Color = P.ColoreRigheGriglia2;
  SpinEdit_car.Value = OpzioniGriglie.PassoFontGriglie;
  SpinEdit_sxTab.Value = P.MargineSxTabelle;
  Edit_DL1.Text = P.FirmaLettere1;
  Edit_DL2.Text = P.FirmaLettere2;
  Edit_DL3.Text = P.FirmaLettere3;
  CheckBox_dtc.Checked = P.TaglieColoriCategoriaOk;
  CheckBox_OrdAlf.Checked = OpzioniNumeri.OrdinaSoloAlfanumerici;
  CheckBox_RigaEv.Checked = P.EvidenziaRigaAttivaOk;

  CheckBox_oriz.Checked = MenuOrizzontale();
  CheckBox_vert.Checked = MenuVerticale();
  for (int i = 0; i < 6; ++i) {
    const std::string& t = qoDatSys::TestoMenu(i);
    for (int k = 0; k < CheckListMenu[i].Items.Count(); ++k)
      CheckListMenu[i].Checked(k) = qoDatSys::Carattere(t, static_cast<size_t>(qoDatSys::kListeMenu[i].inizio + k));
  }
  CheckBox_Fp.Checked = P.FinestrePrincipaleOk;
  Riempimento = false;
  AggiornaDescrizioniCodici();
  AggiornaVisibilita();
}

void TFormDatSys::CopiaControlli() {
  RecParametriSys& P = ParametriSys;
  // Menus: "S" or "N" for every item of both lists of a text.
  for (int t = 0; t < 3; ++t) {
    std::string testo(12, 'S');
    for (int i = 2 * t; i < 2 * t + 2; ++i)
      for (int k = 0; k < CheckListMenu[i].Items.Count(); ++k)
        testo[static_cast<size_t>(qoDatSys::kListeMenu[i].inizio + k)] = ConvertiSiNo(CheckListMenu[i].Checked(k))[0];
    qoDatSys::TestoMenu(2 * t) = testo;
  }
  ImpostaMenuOrizzontale(CheckBox_oriz.Checked);
  ImpostaMenuVerticale(CheckBox_vert.Checked);

  bool intestatarioCambiato = false;
  for (int i = 0; i < 8; ++i)
    if (EditIntest[i].Text() != OpzioniComuni.DatiIntestatario[i]) intestatarioCambiato = true;
  if (intestatarioCambiato) {
    for (int i = 0; i < 8; ++i) OpzioniComuni.DatiIntestatario[i] = EditIntest[i].Text();
    if (!SalvaDatiIntestatario()) MostraErrore("Nel salvataggio del file: " + PercorsoDatiIntestatario());
  }

  P.PrezziIvaCompresaOk = CheckBox1.Checked;
  P.CostiIvaCompresaOk = CheckBox2.Checked;
  OpzioniNumeri.MigliaiaConSpazio = CheckBox4.Checked;
  OpzioniNumeri.ArrotondamentoAttivo = CheckBox5.Checked;
  P.SaldoAvereMenoDareOk = CheckBox7.Checked;
  P.SommaScontiTestataOk = CheckBox8.Checked;
  UltScadenze.ScadenzeAvvioOk = CheckBox9.Checked;
  OpzioniComuni.DataStampeOk = CheckBox6.Checked;
  P.MenuIconeIniziale = std::max(0, RadioGroup3.ItemIndex());
  P.PrioritaCodArticoloOk = CheckBox26.Checked;
  P.NumUtenteCodCliente3Ok = CheckBox31.Checked;
  P.ProduzioneDisattivaOk = CheckBox_prod.Checked;
  P.IvaEsenteImponibileOk = CheckBox_ImpEs.Checked;
  OpzioniDate.AnnoDueCifre = CheckBox30.Checked;
  P.ScadenzeInEstrattiOk = CheckBox_sec.Checked;
  P.RiBaNelleScadenze = CheckBox_RiBa.Checked;
  P.SegnalaScaricoDifferitaOk = CheckBox_ScDiff.Checked;
  P.SegnalaPrezzoCostoOk = CheckBox24.Checked;
  P.SegnalaInserAnagOk = CheckBox11.Checked;
  P.TabellaPrezziQtaOk = CheckBox_TabPrz.Checked;
  P.TabellaPrezziUnicaOk = CheckBox_TabUnc.Checked;
  P.EsportazioneConadOk = CheckBox28.Checked;
  OpzioniDialoghi.DialoghiFileWindowsOk = CheckBox_file.Checked;
  P.DistintaBaseDocOk = CheckBox_db.Checked;
  P.DuplicaDistintaOk = CheckBox_db_dupl.Checked && CheckBox_db.Checked;
  P.IvaOmaggiOk = CheckBox_omg.Checked;
  P.EsportazioneDocOk = CheckBox_Exp.Checked;
  OpzioniComuni.ArchiviPersonalizzabiliOk = CheckBox3.Checked;
  P.GestImpegnatoOk = CheckBox_Qimp.Checked;

  for (int i = 0; i < kRigheArrotondamento; ++i) *qoDatSys::CodiceArr(i) = CodiciArr[i];
  FormatoImporti = P.FormatoImporti;
  ArrotondaImpostaOk = CheckBox32.Checked;

  bool errore = false;
  P.AggiornaAnagDaEstC = std::max(0, RadioGroup1.ItemIndex());
  P.IvaDefault = SpinEdit1.Value;
  P.MaxCaratteriUltFornitore = SpinEdit2.Value;
  bool erroreNumero = false;
  P.PercAumentoCosti = LeggiNumero(Edit26.Text, OpzioniComuni.FormatoPercentuali, erroreNumero);
  if (erroreNumero) P.PercAumentoCosti = 0;
  errore = errore || erroreNumero;
  P.CalcoloProvvigioni = std::max(0, RadioGroup4.ItemIndex());
  P.DimCarattereStampa = SpinEdit9.Value;
  P.RaggruppaPrimiCaratteri = SpinEdit11.Value;
  P.PromozioniOk = CheckBox_Promz.Checked;
  OpzioniGriglie.ApriFileCreatiOk = CheckBox_VsPdf.Checked;
  P.RicercaArticoliMagOk = CheckBox33.Checked;
  P.CostiUltimiFornitoriOk = CheckBox_Lcf.Checked;
  P.ComandiConversioneOk = CheckBox21.Checked;

  Rete.NumPostazione = std::clamp(SpinEdit4.Value(), 1, qoDatSys::MassimaPostazione());
  Rete.PrimaPostazioneOk = Rete.NumPostazione == 1;
  OpzioniComuni.NomeUtentePostazione = TogliSpazi(Edit10.Text);
  P.ControllaIntegritaOk = CheckBox25.Checked && Rete.MultiUtenteOk;
  P.IntegritaOgniGiorni = SpinEdit10.Value;

  P.SalvataggioOk = CheckBox12.Checked;
  P.SalvaAvvioOk = CheckBox18.Checked;
  P.SalvaUscitaOk = CheckBox19.Checked;
  P.SalvaOraOk = CheckBox20.Checked;
  P.SalvaOra = SpinEdit3.Value;
  P.SalvaMinuti = SpinEdit5.Value;
  P.ConfermaSalvataggioOk = CheckBox13.Checked;
  P.OttimizzaSalvataggioOk = CheckBox14.Checked;
  P.SalvaFotoOk = CheckBox_Ft.Checked;
  P.SalvaCartella1Ok = CheckBoxCart[0].Checked;
  P.SalvaCartella2Ok = CheckBoxCart[1].Checked;
  P.SalvaCartella3Ok = CheckBoxCart[2].Checked;
  Cartelle.CartellaSalva1 = TogliSpazi(EditCart[0].Text);
  Cartelle.CartellaSalva2 = TogliSpazi(EditCart[1].Text);
  Cartelle.CartellaSalva3 = TogliSpazi(EditCart[2].Text);
  P.SalvaOgniGiorni = SpinEditCart[0].Value;
  P.Cartella3MensileVal1 = SpinEditCart[1].Value;
  P.Cartella3MensileVal2 = SpinEditCart[2].Value;
  P.Cartella3MensileOk = CheckBox_mm.Checked;
  int* const ultimi[3] = {&UltSalva.SalvaUltimo1, &UltSalva.SalvaUltimo2, &UltSalva.SalvaUltimo3};
  for (int i = 0; i < 3; ++i)
    if (DateUltimo[i].Visible && DateUltimo[i].Date() > 0) *ultimi[i] = CompattaDaData(DateUltimo[i].Date);

  P.AggiornaContoPnotaOk = CheckBox22.Checked;
  P.IvaPerCassaOk = CheckBox_iva.Checked;
  auto conto = [](const TComboBox& c, int& campo) {
    bool e = false;
    const int n = LeggiIntero(EstraiNumeroConto(CercaCodiceConto(c.Text)), e);
    if (!e && n >= 1 && n <= 99) campo = n;
  };
  conto(ComboBox1, P.ContoIncassiPagamenti);
  conto(ComboBox_IVA, P.ContoIva);
  P.CodMovIncassi = TogliSpazi(EditPnInc.Text);
  P.CodMovPagamenti = TogliSpazi(EditPnPag.Text);
  P.CodMovIvaAcquisti = TogliSpazi(Edit_IVAacq.Text);
  P.CodMovIvaVendite = TogliSpazi(Edit_IVAven.Text);
  P.GestioneCodiciMovimenti = std::max(0, RadioGroup5.ItemIndex());

  P.GestStampaScontrinoOk = CheckBox29.Checked;
  P.ModelloStampanteFiscale = std::max(0, ComboBox2.ItemIndex());
  P.RepartoPrincipale = SpinEdit12.Value;
  P.RepartoVariabileIvaOk = RadioButton2.Checked;
  for (int r = 1; r <= 4; ++r) {
    bool e = false;
    const int v = LeggiIntero(StringGrid_Reparti.Cells(1, r), e);
    P.IvaReparti[r - 1] = e ? 0 : v;
    errore = errore || e;
  }
  P.ScontrinoCodArticoloOk = CheckBox23.Checked;
  P.InizializzaCom1 = std::max(0, RadioGroup_InizCom1.ItemIndex());
  P.ImportiCentesimiOk = CheckBox_00.Checked;

  OpzioniComuni.ComandiRiservati = CheckBox10.Checked;
  OpzioniComuni.ConvertiOperazioni = std::max(0, RadioGroup2.ItemIndex());
  P.TaglieColoriFacilitato = std::max(0, RadioGroup_tgl.ItemIndex());
  OpzioniComuni.TitoloPreventivi = TogliSpazi(Edit24.Text);
  P.NumDocRiepilogo = SpinEdit_riep.Value;
  P.MesiPnotaMag = std::max(1, SpinEdit_mm.Value());
  OpzioniGriglie.AltezzaRigheGriglie = SpinEdit_Htab.Value;
  P.ColoreRigheGriglia = Panel6.Color;
  P.ColoreRigheGriglia2 = Panel6f.Color;
  OpzioniGriglie.PassoFontGriglie = SpinEdit_car.Value;
  P.MargineSxTabelle = SpinEdit_sxTab.Value;
  P.ScostamentoTestoCelle = 3 - P.MargineSxTabelle;
  P.FirmaLettere1 = Edit_DL1.Text;
  P.FirmaLettere2 = Edit_DL2.Text;
  P.FirmaLettere3 = Edit_DL3.Text;
  P.TaglieColoriCategoriaOk = CheckBox_dtc.Checked;
  OpzioniNumeri.OrdinaSoloAlfanumerici = CheckBox_OrdAlf.Checked;
  P.EvidenziaRigaAttivaOk = CheckBox_RigaEv.Checked;
  P.FinestrePrincipaleOk = CheckBox_Fp.Checked;

  // The working folders; the cash register's exchange folder is set after them (they empty it).
  const std::string serverPrima = Cartelle.CartellaServer;
  const std::string pnotaPrima = Cartelle.CartellaPrimaNota;
  ImpostaCartelleLavoro(Edit_DirServer.Text, Edit_DirPnot.Text, Edit_DirPdf.Text, Edit_DirStPdf.Text);
  Cartelle.CartellaRegCassa = TogliSpazi(Edit_cr.Text);
  if (Cartelle.CartellaServer != serverPrima) {
    CaricaParametriSysMul();
    CaricaParametriMulti();
    MostraMessaggio("Uscire e rientrare nel programma per consentire il caricamento dei dati");
  } else if (Cartelle.CartellaPrimaNota != pnotaPrima) {
    MostraMessaggio("Uscire e rientrare nel programma per consentire il caricamento dei dati");
  }
  SegnalaDatiErrati(errore, "");
}

// ---------------------------------------------------------------------------------------------
// Enabling and visibility

void TFormDatSys::AggiornaAbilitazioni() {
  const bool modifica = CheckBox_AttPar.Checked;
  for (TControl* c : std::initializer_list<TControl*>{
           &CheckBox1, &CheckBox2, &CheckBox_prod, &CheckBox_Qimp, &CheckBox3, &CheckBox_db, &CheckBox_db_dupl,
           &CheckBox5, &CheckBox7, &CheckBox28, &CheckBox_TabPrz, &CheckBox_TabUnc, &CheckBox32, &CheckBox22,
           &GroupBox_Incassi, &CheckBox_iva, &GroupBox_Iva, &RadioGroup5, &Edit14, &BitBtn_NumPN})
    c->Enabled = modifica;
}

void TFormDatSys::AggiornaVisibilita() {
  const bool rete = Rete.MultiUtenteOk;
  const bool secondaria = rete && Rete.NumPostazione != 1;
  AggiornaAbilitazioni();
  CheckBox_TabUnc.Visible = CheckBox_TabPrz.Checked;
  CheckBox_prod.Visible = !secondaria;
  CheckBox_db.Visible = !secondaria;
  CheckBox_db_dupl.Visible = !secondaria && CheckBox_db.Checked;
  BitBtn_Ripristina.Visible = CheckBox10.Checked;
  CheckBox21.Visible = CheckBox10.Checked;
  CheckBox3.Visible = true;

  Label_DirServer.Caption = rete ? "Cartella Server" : "Cartella Dati";
  SpinEdit4.Enabled = rete;
  Edit10.Enabled = rete;
  const bool integrita = !rete || Rete.NumPostazione == 1;
  CheckBox25.Visible = Label_Ogni.Visible = SpinEdit10.Visible = Label_Giorni.Visible = integrita;
  Panel_AltreDir.Visible = CheckBox_AltreDir.Checked;
  Label_Utenti.Visible = rete;

  GroupBox_Salvare.Visible = GroupBox_Cartelle.Visible = CheckBox12.Checked;
  Label_Alle.Visible = SpinEdit3.Visible = Label_Minuti.Visible = SpinEdit5.Visible = CheckBox20.Checked;
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  bool qualcuna = false;
  for (int i = 0; i < 3; ++i) {
    const bool v = CheckBoxCart[i].Checked;
    qualcuna = qualcuna || v;
    EditCart[i].Visible = BitBtnSelCart[i].Visible = BitBtnDefCart[i].Visible = SpinEditCart[i].Visible = v;
    LabelUltimo[i].Visible = DateUltimo[i].Visible = v && ultimi[i] > 100;
  }
  CheckBox_mm.Visible = CheckBoxCart[2].Checked;
  Label_OgniQuanti.Visible = qualcuna;

  GroupBox_Incassi.Visible = CheckBox22.Checked;
  GroupBox_Iva.Visible = CheckBox_iva.Checked;

  GroupBox_StF.Visible = CheckBox29.Checked;
  StringGrid_Reparti.Visible = RadioButton2.Checked;
  const int modello = ComboBox2.ItemIndex;
  RadioGroup_InizCom1.Visible = modello == 0 || modello == 1;
  Label_cr.Visible = Edit_cr.Visible = BitBtn_SelCr.Visible = CheckBox_00.Visible = modello == 2 || modello == 3;

  GroupBoxMenu[0].Visible = GroupBoxMenu[1].Visible = CheckBox_oriz.Checked;
  GroupBoxMenu[2].Visible = GroupBoxMenu[3].Visible = CheckBox_vert.Checked;
  AggiornaImmagineMenu();
}

void TFormDatSys::AggiornaImmagineMenu() {
  const bool o = CheckBox_oriz.Checked, v = CheckBox_vert.Checked;
  const char* nome = o && v ? "menu-o-v" : o ? "menu-o" : v ? "menu-v" : "menu";
  auto immagine = std::make_shared<TPicture>();
  // No picture ships with every installation: a missing one hides the place it takes.
  if (immagine->TryLoadFromFile(CreaPercorsoHelp(std::string(nome) + ".png"))) {
    Image_Menu.Picture = immagine;
    Image_Menu.Visible = true;
  } else {
    Image_Menu.Picture.reset();
    Image_Menu.Visible = false;
  }
}

void TFormDatSys::MostraPagine() {
  const bool fiscale = !SoloMultiutenza;
  const bool multi = PagineComplete;
  const bool altre = PagineComplete && !SoloMultiutenza;
  for (int i = 0; i < PageControl1.PageCount(); ++i) {
    TTabSheet* p = PageControl1.Pages(i);
    p->TabVisible = p == &TabSheet_StF ? fiscale : p == &TabSheet_Multi ? multi : altre;
  }
  for (int i = 0; i < PageControl1.PageCount(); ++i)
    if (PageControl1.Pages(i)->TabVisible) {
      PageControl1.ActivePageIndex = i;
      break;
    }
}

void TFormDatSys::AggiornaDescrizioniCodici() {
  const std::pair<TEdit*, TLabel*> codici[] = {{&EditPnInc, &Label_DesInc},
                                               {&EditPnPag, &Label_DesPag},
                                               {&Edit_IVAacq, &Label_DesIvaAcq},
                                               {&Edit_IVAven, &Label_DesIvaVen}};
  for (auto [e, l] : codici) l->Caption = TestoVuoto(e->Text) ? std::string() : LeggiDescrizioneCodice(e->Text);
}

std::string TFormDatSys::PaginaGuida(int indice) {
  static const char* const pagine[] = {"predefiniti", "arrotondamenti", "vari",         "multiutenza", "salvataggi",
                                       "intestatario", "dati",          "st_fiscale",   "personalizza"};
  if (indice >= 0 && indice < static_cast<int>(std::size(pagine)))
    return std::string("utilita\\dati_sistema\\") + pagine[indice] + ".html";
  return "utilita\\dati_sistema.html";
}

// ---------------------------------------------------------------------------------------------
// Folders

std::string TFormDatSys::CartellaRelativa(const std::string& scelta, bool sempreRelativo) const {
  if (CheckBox_cart.Checked && !sempreRelativo) {
    std::string c = scelta;
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    return c;
  }
  return CartellaSceltaRelativa(scelta);
}

void TFormDatSys::SeguiCartellaServer() {
  if (CheckBox_AltreDir.Checked) return;
  const std::string server = Edit_DirServer.Text;
  const std::string risolta = IncludeTrailingPathDelimiter(RisolviCartella(server));
  Edit_DirPnot.Text = server;
  auto sotto = [&](const char* nome) {
    return DirectoryExists(risolta + nome) ? CartellaSceltaRelativa(risolta + nome) : server;
  };
  Edit_DirPdf.Text = sotto("DocPdf");
  Edit_DirStPdf.Text = sotto("Pdf");
}

void TFormDatSys::BitBtn_SelServerClick(TObject*) {
  std::string scelta;
  ScegliCartella("", Label_DirServer.Caption, scelta);
  if (TestoVuoto(scelta)) return;
  Edit_DirServer.Text = CartellaRelativa(scelta, false);
  SeguiCartellaServer();
}

void TFormDatSys::BitBtn_DefServerClick(TObject*) {
  Edit_DirServer.Text = ".Archivi";
  SeguiCartellaServer();
}

void TFormDatSys::BitBtn_SelAltraClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  TEdit* edit[] = {&Edit_DirPnot, &Edit_DirPdf, &Edit_DirStPdf};
  TLabel* etichetta[] = {&Label_DirPnot, &Label_DirPdf, &Label_DirStPdf};
  std::string scelta;
  ScegliCartella("", etichetta[n]->Caption, scelta);
  if (!TestoVuoto(scelta)) edit[n]->Text = CartellaRelativa(scelta, false);
}

void TFormDatSys::BitBtn_ServAltraClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  const std::string server = Edit_DirServer.Text;
  if (n == 0) {
    Edit_DirPnot.Text = server;
    return;
  }
  const std::string risolta = IncludeTrailingPathDelimiter(RisolviCartella(server));
  const char* nome = n == 1 ? "DocPdf" : "Pdf";
  (n == 1 ? Edit_DirPdf : Edit_DirStPdf).Text =
      DirectoryExists(risolta + nome) ? CartellaSceltaRelativa(risolta + nome) : server;
}

void TFormDatSys::BitBtn_SelCartClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  std::string scelta;
  ScegliCartella("", qoDatSys::kTitoliCartelleSalva[n], scelta);
  if (!TestoVuoto(scelta)) EditCart[n].Text = CartellaRelativa(scelta, false);
}

void TFormDatSys::BitBtn_DefCartClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  EditCart[n].Text = qoDatSys::kCartelleSalvaPredefinite[n];
}

void TFormDatSys::BitBtn_SelCrClick(TObject*) {
  std::string scelta;
  ScegliCartella("", Label_cr.Caption, scelta);
  if (!TestoVuoto(scelta)) Edit_cr.Text = CartellaRelativa(scelta, false);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TFormDatSys::FormShow(TObject*) {
  int w = Width, h = Height, t = Top, l = Left;
  if (LeggiPosizioneFinestra(Name, w, h, t, l)) SetBounds(l, t, std::max<int>(w, Width), std::max<int>(h, Height));
  Posizione = {Width, Height, Top, Left};
}

void TFormDatSys::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Posizione[0], Posizione[1], Posizione[2], Posizione[3]);
}

void TFormDatSys::BitBtn_OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormDatSys::BitBtn_RipristinaClick(TObject*) {
  if (!ChiediSiNo("Confermi \"Ripristino\" parametri di default")) return;
  AzzeraParametriSys();
  RiempiControlli();
}

void TFormDatSys::BitBtn_HelpClick(TObject*) {
  TTabSheet* p = PageControl1.ActivePage;
  ApriGuida(PaginaGuida(p ? p->PageIndex() : -1));
}

void TFormDatSys::VisibilitaClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}

void TFormDatSys::CheckBox_prodClick(TObject*) {
  if (Riempimento || !CheckBox_prod.Checked) return;
  if (!ChiediSiNo("Confermi disattivazione modulo produzione")) CheckBox_prod.Checked = false;
}

void TFormDatSys::ArrotondamentoClick(TObject* Sender) {
  const int i = static_cast<TControl*>(Sender)->Tag;
  if (i < 0 || i >= kRigheArrotondamento) return;
  CodiciArr[i] = ChiediArrotondamento(LabelArr[i].Caption, CodiciArr[i]);
  EditArr[i].Text = DescriviArrotondamento(CodiciArr[i]);
}

void TFormDatSys::BitBtn_NumPNClick(TObject*) {
  const int n = LeggiInteroAvvisa(Edit14.Text);
  if (n <= 0) return;
  PrimaNota.NumProgrPNota = n;
  SaveNumProgrPNota(true);
}

void TFormDatSys::CodiceMovimentoExit(TObject* Sender) {
  auto* e = static_cast<TEdit*>(Sender);
  if (!TestoVuoto(e->Text)) e->Text = FormattaCodiceMovimento(e->Text, true);
  AggiornaDescrizioniCodici();
}

void TFormDatSys::BitBtn_CodiceClick(TObject* Sender) {
  TComboBox& combo = Sender == &BitBtn_CodInc || Sender == &BitBtn_CodPag ? ComboBox1 : ComboBox_IVA;
  TEdit* edit = Sender == &BitBtn_CodInc ? &EditPnInc
                : Sender == &BitBtn_CodPag ? &EditPnPag
                : Sender == &BitBtn_CodIvaAcq ? &Edit_IVAacq
                                              : &Edit_IVAven;
  if (!ServiziPrimaNota.ScegliCodiceMovimento) {
    FunzioneNonDisponibile();
    return;
  }
  ImpostaContoAttivo(combo.Text);
  std::string codice, descrizione;
  if (!ServiziPrimaNota.ScegliCodiceMovimento(codice, descrizione)) return;
  edit->Text = codice;
  AggiornaDescrizioniCodici();
}

void TFormDatSys::ComboContoChange(TObject*) { AggiornaDescrizioniCodici(); }

void TFormDatSys::TabSheet_PnotShow(TObject*) { AggiornaDescrizioniCodici(); }

void TFormDatSys::PanelColoreClick(TObject* Sender) {
  auto* p = static_cast<TPanel*>(Sender);
  const TColor prima = p->Color;
  ColorDialog1.Color = prima <= 10 ? 0 : prima;
  try {
    if (ColorDialog1.Execute()) p->Color = ColorDialog1.Color;
  } catch (const std::exception&) {
    MostraErrore("Colore selezionato errato");
    p->Color = prima;
  }
}

void TFormDatSys::BitBtn_ColoreClick(TObject*) {
  Panel6.Color = 0xE8FFFF;
  Panel6f.Color = 0xFBEFE6;
}

// ---------------------------------------------------------------------------------------------
// Opening

bool ApriDatiSistema(bool soloMultiutenza, bool pagineComplete) {
  if (!ControllaAccesso(17, true, true)) return false;
  TFormDatSys f;
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  f.SoloMultiutenza = soloMultiutenza;
  f.PagineComplete = pagineComplete;

  CaricaParametriSys();
  CaricaParametriMulti();
  if (Rete.MultiUtenteOk) LoadNumProgrPNota(false);
  SalvaParametriUltima();

  f.RiempiControlli();
  f.CheckBox_Aiuto.Checked = UltStampe.MostraPannelloAiuto;
  f.Label_Origine.Caption = "Origine :   " + CartelleProgramma.CartellaProgramma;
  f.MostraPagine();
  if (Rete.MultiUtenteOk) f.Label_Utenti.Caption = "Codici Utenti collegati: " + LeggiUtentiCollegati();
  f.ShowModal();

  if (f.Confermato) {
    f.CopiaControlli();
    ControllaCampiImpegnato();
    SalvaParametriSys();
    SalvaParametriMulti();
    SalvaParametriUltima();
  } else {
    CaricaParametriUltima();
    CaricaParametriSys();
  }
  RipristinaContoAttivo(conto);
  return f.Confermato;
}
