// The window "Dati di Sistema".
#include "shell/qoDatSys.h"

#include <algorithm>
#include <array>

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
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Legami.h"
#include "shell/Qor_Pgm.h"
#include "shell/qoDatSysForm.h"
#include "shell/qoinizia.h"

namespace qoDatSys {
namespace {

constexpr int kLarghezza = 780;
// kCornice also reckons the starting Top of its three bottom panels from this height: 560, 460 and
// 400. Those values keep the panels in their bottom-up order, so a new height moves all three
// together and leaves the order as it is.
constexpr int kAltezza = 560;

// Row i here is the caption of the code returned by CodiceArr(i), so the two lists must keep the
// same order and the same length, kRigheArrotondamento. The caption of row 7 lasts only until
// RiempiControlli, which puts another in its place.
constexpr const char* kDidascalieArr[kRigheArrotondamento] = {
    "Prezzi di Vendita",      "Importi",          "Costi di Acquisto", "Totali Documenti", "Importi Prima Nota",
    "Importi Estratti Conto", "Importi Scadenze", "Importi in Euro",   "Quantità ",        "Percentuali +",
    "Percentuali -"};

// The format code of each row of "Arrotondamenti".
int* CodiceArr(int riga) {
  // Gives the address of the live setting behind a row, so that RiempiControlli can read it and
  // CopiaControlli can write it through one table. Row 9, the percentages, is held in
  // OpzioniComuni; the other rows are fields of ParametriSys. The index isn't checked: the caller
  // must keep it from 0 to kRigheArrotondamento - 1.
  RecParametriSys& P = ParametriSys;
  int* const codici[kRigheArrotondamento] = {&P.FormatoPrezzi,      &P.FormatoImportiDoc, &P.FormatoCosti,
                                             &P.FormatoImporti,     &P.FormatoImportiPnota, &P.FormatoImportiEstC,
                                             &P.FormatoImportiScad, &P.FormatoImportiEuro, &P.FormatoQuantita,
                                             &OpzioniComuni.FormatoPercentuali, &P.FormatoPercentualiNeg};
  // The array of pointers is local, but the pointer returned refers to a global setting and stays
  // good after the call.
  return codici[riga];
}

// The leading dot is the notation that CartellaSceltaRelativa produces for a folder inside the
// program folder. Entry i belongs to backup folder i, and the button's Tag picks it in
// BitBtn_DefCartClick.
const char* const kCartelleSalvaPredefinite[3] = {".Salva1", ".Salva2", ".Salva3"};
const char* const kTitoliCartelleSalva[3] = {"Prima directory di salvataggio", "Seconda directory di salvataggio",
                                             "Terza directory di salvataggio"};

// The menu lists: captions, items and the first character of each in its preference text.
constexpr const char* kTitoliMenu[6] = {" Orizzontale Vendite ",     " Orizzontale Acquisti ",
                                        " Verticale Vendite ",       " Verticale Acquisti ",
                                        " \"Trasferisci\" Vendite ", " \"Trasferisci\" Acquisti "};
// Item k of a list owns character inizio + k of its preference text, which is 12 characters long.
// Sales have characters 0 to 5 and purchases 6 to 11, so a list can hold six items at most: a
// seventh sales item would fall on the first purchases character. Example: "Ordini" in the
// horizontal purchases list is item 2, so it is character 8.
struct ListaMenu {
  std::vector<const char*> voci;
  int inizio;  // 0 for sales, 6 for purchases
};
// The position in this array carries meaning. Even entries are sales and odd ones purchases, and
// each pair shares the text that TestoMenu returns. Inserting or moving an item inside a list
// gives its stored tick to another item, since the ticks are kept by position and not by name.
const ListaMenu kListeMenu[6] = {
    {{"Vendita", "Incassi", "Preventivi", "Ordini", "DdT", "Fatture"}, 0},
    {{"Carico", "Pagamento", "Ordini", "DdT", "Fatture"}, 6},
    {{"Vendita", "Incassi", "Preventivi", "Ordini", "DdT", "Fatture"}, 0},
    {{"Carico Manuale", "Carico da Inventario", "Registra Pagamento", "Ordini", "DdT", "Fatture"}, 6},
    {{"Preventivi > Ordini", "Preventivi > DdT", "Preventivi > Fatture", "Ordini > DdT", "Ordini > Fatture",
      "DdT > Fatture"},
     0},
    {{"Ordini > DdT", "Ordini > Fatture", "DdT > Fatture"}, 6}};

// The preference text of each list (two lists share one text).
std::string& TestoMenu(int lista) {
  // Lists 0 and 1 share the first text, 2 and 3 the second, 4 and 5 the third. The result is a
  // reference into UltPgm, so LegaMenu writes the preference itself through it.
  return lista < 2 ? UltPgm.IconeMenu1 : lista < 4 ? UltPgm.IconeMenu2 : UltPgm.IconeMenu3;
}

constexpr const char* kNotaRete =
    "Più postazioni sulla stessa Cartella Dati devono avere tutte l'uso in rete attivo, ognuna con un codice "
    "identificativo diverso: senza, non vedono il lavoro delle altre e possono annullarne le registrazioni.";

// This is the limit of the running program, taken from Rete, while MassimaPostazioneScelta follows
// what is ticked in the window. The floor of 1 matters to the callers: they pass the result to
// std::clamp as the upper bound with 1 as the lower, and the bounds must not cross.
int MassimaPostazione() { return Rete.MultiUtenteOk ? std::max(1, Rete.NumeroPostazioni) : 1; }
// The stations the window's choice allows (the network installation as ticked).
int MassimaPostazioneScelta(const TFormDatSys& f) { return f.CheckBox_Rete.Checked ? f.SpinEdit_NumPost.Value() : 1; }

// An item is off only when its character is exactly 'N'. A text that is empty or too short gives
// true for the characters it lacks, so items with no stored preference show as ticked.
bool Carattere(const std::string& t, size_t i) { return i >= t.size() || t[i] != 'N'; }

}  // namespace
}  // namespace qoDatSys

// Shortens a folder inside the program folder to a dot and the rest of its path, and returns a
// folder elsewhere whole. With the program in "/opt/prog/", the choice "/opt/prog/Archivi/" loses
// its last slash, matches the base "/opt/prog", leaves "/Archivi" and comes back as ".Archivi".
// The choice "/opt/prog2/Dati" leaves "2/Dati", which doesn't start with a separator, so it is
// returned unshortened.
std::string CartellaSceltaRelativa(const std::string& scelta) {
  // Trailing separators go first, so that a folder gives the same text with or without them. The
  // loop stops at one character, which lets the root "/" survive.
  std::string c = scelta;
  while (c.size() > 1 && (c.back() == '/' || c.back() == '\\')) c.pop_back();
  const std::string programma = CartelleProgramma.CartellaProgramma;
  // Unlike the loop above, this one may empty the text: a program folder that is just "/" gives an
  // empty base, and the test below then returns the choice without shortening it.
  std::string base = programma;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The comparison ignores letter case, but what is returned is cut from the choice itself, so the
  // folder keeps the case in which it was chosen.
  if (base.empty() || c.size() < base.size() || Maiuscolo(c.substr(0, base.size())) != Maiuscolo(base))
    return c;
  std::string resto = TogliSpazi(c.substr(base.size()));
  // Only a whole folder name matches: "/prog2" is not inside "/prog".
  if (!resto.empty() && resto[0] != '/' && resto[0] != '\\') return c;
  while (!resto.empty() && (resto[0] == '/' || resto[0] == '\\')) resto.erase(0, 1);
  // The program folder itself has nothing left after the base and gives an empty text, not a lone
  // dot.
  if (resto.empty()) return {};
  return "." + resto;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoDatSys {
namespace {

using F = TFormDatSys;

// A table part from its rows.
template <class... R>
constexpr auto Righe(const R&... r) {
  // The array takes its size from the number of rows, so a row can be added to a page with no
  // count to correct. The result is a constant that UnisciRighe can join to the other pages at
  // compile time.
  return std::array<RigaFinestra<F>, sizeof...(R)>{r...};
}

// The kinds of row the pages repeat: a one-line check box with its help note, a one-line label,
// a number box within its limits, a small button with its hint.
template <auto M>
constexpr auto Casella(const char* caption, int left, int top, int larghezza, int nota) {
  // The last argument is the number of the help note tied to the box, not a size. The height is
  // fixed at 17, so a caption must fit on one line within the width given.
  return Ctrl<M>(caption, left, top, larghezza, 17).ConNota(nota);
}
template <auto M>
constexpr auto Etichetta(const char* caption, int left, int top, int larghezza) {
  return Ctrl<M>(caption, left, top, larghezza, 13);
}
template <auto M, int Minimo, int Massimo>
constexpr auto Numero(int left, int top, int larghezza) {
  // The limits are template arguments because the lambda that sets them captures nothing: it can
  // use compile-time constants but not arguments of the function. A limit known only at run time
  // has to be set later, as the filling of SpinEdit4 does.
  return Ctrl<M>(nullptr, left, top, larghezza, 21).Con([](TSpinEdit& s) {
    s.MinValue = Minimo;
    s.MaxValue = Massimo;
  });
}
template <auto M, auto H>
constexpr auto Bottone(const char* caption, const char* hint, int left, int top, int larghezza) {
  auto r = Ctrl<M>(caption, left, top, larghezza, 23).template Clic<H>();
  // A null hint is allowed and means that the button gets none; several "Seleziona" and "..."
  // buttons are made that way.
  return hint ? r.Suggerisce(hint) : r;
}
template <auto M>
constexpr auto Pagina(const char* caption, int numero) {
  return Ctrl<M>(caption).ConNota(100 * numero);
}

constexpr DatiFinestra kFinestra{.Nome = "FormDatSys",
                                 .Caption = "Dati di Sistema",
                                 .Larghezza = kLarghezza,
                                 .Altezza = kAltezza,
                                 .Posizione = poScreenCenter};

// The controls outside the pages, then the pages themselves. BitBtn_Annulla has no click handler
// in this table, because the constructor hands it to Cornice as the cancel button.
constexpr auto kCornice = Righe(
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Ripristina>("Ripristina", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Ripristina tutti i parametri di default del programma")
        .Clic<&F::BitBtn_RipristinaClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 272, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::CheckBox_AttPar>("Modifica", 372, 12, 80, 17).Clic<&F::VisibilitaClick>(),
    Ctrl<&F::CheckBox_Aiuto>("Note di aiuto", 660, 12, 110, 17),
    // Bottom up: the buttons, the help notes, the program folder's line.
    Ctrl<&F::Panel1n>().Con([](TPanel& p) { p.Top = kAltezza; }),
    Ctrl<&F::Panel_Aiuto>().Con([](TPanel& p) { p.Top = kAltezza - 100; }).Allinea(alBottom, 56).Con([](TPanel& p) {
      p.BevelOuter = bvLowered;
    }),
    Ctrl<&F::RichEdit_Aiuto>().Allinea(alClient).Con([](TRichEdit& r) {
      r.ReadOnly = true;
      r.Color = clInfoBk;
    }),
    Ctrl<&F::Panel_Origine>().Con([](TPanel& p) { p.Top = kAltezza - 160; }).Allinea(alBottom, 20).Con([](TPanel& p) {
      p.BevelOuter = bvNone;
    }),
    Etichetta<&F::Label_Origine>("Origine :   ", 8, 4, 760), Ctrl<&F::PageControl1>().Allinea(alClient),
    Pagina<&F::TabSheet_Pred>("Predefiniti", 1), Pagina<&F::TabSheet_Arr>("Arrotondamenti", 2),
    Pagina<&F::TabSheet_Vari>("Vari", 3), Pagina<&F::TabSheet_Multi>("Multiutenza", 4),
    Pagina<&F::TabSheet_Salva>("Salvataggi", 5), Pagina<&F::TabSheet_Int>("Intestatario", 6),
    Pagina<&F::TabSheet_Pnot>(" P.Nota ", 7).Al<&TTabSheet::OnShow, &F::TabSheet_PnotShow>(),
    Pagina<&F::TabSheet_StF>("St. Fiscale", 8), Pagina<&F::TabSheet_Pers>("Personalizza", 9),
    Pagina<&F::TabSheet_Menu>("  Menu  ", 10));

// A box given VisibilitaClick decides whether other controls show: CheckBox_TabPrz governs
// CheckBox_TabUnc, and CheckBox_db governs CheckBox_db_dupl. A new dependent control needs both
// the handler on its master here and a line in AggiornaVisibilita.
constexpr auto kPredefiniti = Righe(
    // Left column.
    Casella<&F::CheckBox1>("Prezzi di vendita IVA compresa", 8, 8, 330, 1),
    Casella<&F::CheckBox2>("Costi d'acquisto IVA compresa", 8, 28, 330, 2),
    Casella<&F::CheckBox4>("Utilizzare lo spazio per separare le migliaia", 8, 48, 330, 3),
    Casella<&F::CheckBox5>("Troncare la parte non visualizzata dei decimali", 8, 68, 330, 4),
    Casella<&F::CheckBox7>("Saldo Estratto Conto = Avere - Dare", 8, 88, 330, 5),
    Casella<&F::CheckBox8>("Sommare gli sconti testata a quelli dettaglio doc.", 8, 108, 330, 6),
    Casella<&F::CheckBox9>("Visualizzare le scadenze all'avvio del programma", 8, 128, 330, 7),
    Casella<&F::CheckBox6>("Stampare la data odiena nelle stampe", 8, 148, 330, 8),
    Ctrl<&F::RadioGroup3>("Menu icone iniziale", 8, 170, 330, 76)
        .Suggerisce("Indica il menu con le icone che si deve visualizzare all'avvio del programma")
        .ConNota(9)
        .Con([](TRadioGroup& g) {
          for (const char* v :
               {"Ultimo", "Anagrafica", "Vendite", "Acquisti", "E/Conti", "Magazzino", "P.Nota", "Scadenze", "Analisi"})
            g.Items.Add(v);
          g.Columns = 3;
        }),
    Casella<&F::CheckBox26>("Negli articoli dare priorità al codice articolo e non al codice interno", 8, 252, 420, 10),
    Casella<&F::CheckBox31>("Inserire il numero utente nel terzo codice cliente relativo all'analisi vendite", 8, 272,
                            420, 11),
    Casella<&F::CheckBox_prod>("Disattivare modulo produzione", 8, 292, 420, 12).Clic<&F::CheckBox_prodClick>(),
    Casella<&F::CheckBox_ImpEs>("Sommare il totale IVA esente nell'imponibile dei documenti", 8, 312, 420, 13),
    Casella<&F::CheckBox30>("Anno a due cifre (Es. 04/10/08)", 8, 332, 420, 14),
    Casella<&F::CheckBox_sec>("Riportare le scadenze dei documenti negli estratti conti", 8, 352, 420, 15),
    Casella<&F::CheckBox_RiBa>("Riportare i dati per le Ri.Ba. nelle scadenze clienti", 8, 372, 420, 16),
    // Right column.
    Ctrl<&F::GroupBox_Segnala>("Segnalare con un messaggio ...", 440, 4, 330, 84),
    Casella<&F::CheckBox_ScDiff>("Se viene scaricata o contabilizzata una fattura differita", 8, 18, 310, 17),
    Casella<&F::CheckBox24>("Se il prezzo di vendita è minore o uguale al costo di acquisto", 6, 38, 320, 18),
    Casella<&F::CheckBox11>("L'inserimento dell'anagrafica", 8, 58, 310, 19),
    Ctrl<&F::GroupBox_Gestire>("Gestire:", 440, 92, 330, 236),
    Casella<&F::CheckBox_TabPrz>("La Tabella dei Prezzi x Quantità", 8, 18, 218, 20).Clic<&F::VisibilitaClick>(),
    Casella<&F::CheckBox_TabUnc>("Tabella unica per ogni articolo", 28, 39, 196, 21),
    Casella<&F::CheckBox28>("L’esportazione documenti FILCONAD", 8, 60, 218, 22),
    Casella<&F::CheckBox_file>("Le finestre di dialogo per i file", 8, 81, 218, 23),
    Casella<&F::CheckBox_db>("La distinta base nei documenti", 8, 102, 218, 24).Clic<&F::VisibilitaClick>(),
    Casella<&F::CheckBox_db_dupl>("duplicare", 28, 123, 196, 25),
    Casella<&F::CheckBox_omg>("L'IVA per i prodotti omaggio", 8, 144, 218, 26),
    Casella<&F::CheckBox_Exp>("L'esportazione dei documenti", 8, 165, 218, 27),
    Casella<&F::CheckBox3>("Gli archivi personalizzabili", 8, 186, 218, 28),
    Casella<&F::CheckBox_Qimp>("La quantità impegnata/in arrivo", 8, 207, 218, 29));

// Row I of "Arrotondamenti": the code's caption, its description (a click changes it) and button.
template <size_t I>
constexpr auto Arrotondamento() {
  // Rows are 28 pixels apart, starting at 14: row 3 has its label at 98, its edit at 94 and its
  // button at 93. The line after the last row uses the same formula with kRigheArrotondamento, so
  // it moves down by itself if rows are added.
  constexpr int top = 14 + 28 * static_cast<int>(I);
  return Righe(Etichetta<Elemento<&F::LabelArr, I>{}>(kDidascalieArr[I], 16, top, 150).template Su<&F::TabSheet_Arr>(),
               Ctrl<Elemento<&F::EditArr, I>{}>(nullptr, 170, top - 4, 300, 21)
                   .template Su<&F::TabSheet_Arr>()
                   .Con([](TEdit& e) {
                     // The edit shows the description of a format, not its code, so it can't be
                     // typed in. A click on it or on the button opens the same choice, and the Tag
                     // tells ArrotondamentoClick which row was meant.
                     e.ReadOnly = true;
                     e.Tag = I;
                   })
                   .template Clic<&F::ArrotondamentoClick>(),
               Bottone<Elemento<&F::BitBtnArr, I>{}, &F::ArrotondamentoClick>(
                   "...", "Consente la modifica del tipo di arrotondamento", 476, top - 5, 28)
                   .template Su<&F::TabSheet_Arr>()
                   .Con([](TButton& b) { b.Tag = I; }));
}
// Each row has to be named here once. A new one also needs a caption in kDidascalieArr, an address
// in CodiceArr and a higher kRigheArrotondamento, because the loops that fill and copy run up to
// that constant.
constexpr auto kArrotondamenti =
    UnisciRighe<F>(Arrotondamento<0>(), Arrotondamento<1>(), Arrotondamento<2>(), Arrotondamento<3>(),
                   Arrotondamento<4>(), Arrotondamento<5>(), Arrotondamento<6>(), Arrotondamento<7>(),
                   Arrotondamento<8>(), Arrotondamento<9>(), Arrotondamento<10>(),
                   Righe(Casella<&F::CheckBox32>("Riportare eventuale arrotondamento di un centesimo nell'imposta", 16,
                                                 14 + 28 * kRigheArrotondamento, 500, 30)));

constexpr auto kVari = Righe(
    Ctrl<&F::RadioGroup1>("Aggiorna anagrafica dagli estratti conto", 8, 8, 320, 76)
        .ConNota(31)
        .Con([](TRadioGroup& g) {
          for (const char* v : {"No", "Si, rif. stesso periodo anno precedente", "Si, rif. tutto l'anno precedente"})
            g.Items.Add(v);
        }),
    Etichetta<&F::Label_Iva>("IVA default da utilizzare in %", 8, 98, 250),
    Numero<&F::SpinEdit1, 0, 99>(262, 94, 60).ConNota(32),
    Etichetta<&F::Label_MaxFor>("Max caratteri ultimo Fornitore", 8, 126, 250),
    Numero<&F::SpinEdit2, 0, 99>(262, 122, 60).ConNota(33),
    Etichetta<&F::Label_Aumento>("% per il controllo dell'aumento dei costi di acquisto", 8, 154, 250),
    Ctrl<&F::Edit26>(nullptr, 262, 150, 60, 21)
        .Suggerisce("Viene segnalato l'aumento del costo d'acquisto")
        .ConNota(34)
        .Con([](TEdit& e) { e.Alignment = taRightJustify; }),
    Ctrl<&F::RadioGroup4>("Calcolo provvigione Agenti", 340, 8, 320, 76).ConNota(35).Con([](TRadioGroup& g) {
      for (const char* v : {"no", "% sugli articoli", "% sugli agenti", "% sui clienti"}) g.Items.Add(v);
      g.Columns = 2;
    }),
    Etichetta<&F::Label_Carattere>("Dimensioni carattere di stampa", 340, 98, 250),
    Numero<&F::SpinEdit9, 6, 20>(596, 94, 60).ConNota(36),
    Etichetta<&F::Label_Ragg1>("In \"Raggruppa Art.\" usare solo i primi", 340, 126, 220),
    Numero<&F::SpinEdit11, 0, 30>(564, 122, 50).ConNota(37),
    Etichetta<&F::Label_Ragg2>("caratteri del codice", 340, 150, 200),
    Casella<&F::CheckBox_Promz>("Attivare le promozioni (es. offerte sul volantino)", 8, 186, 600, 38),
    Casella<&F::CheckBox_VsPdf>("Visualizzare i documenti in Pdf dopo la loro creazione", 8, 208, 600, 39),
    Casella<&F::CheckBox33>("Consentire la Ricerca degli Articoli nei comandi del menu Magazzino", 8, 230, 600, 40),
    Casella<&F::CheckBox_Lcf>("Legare i costi ultimi ai Fornitori", 8, 252, 600, 41),
    Casella<&F::CheckBox21>("Vis. comandi di conversione monetarea", 8, 274, 600, 42));

// One of the other folders of "Multiutenza" (row I of the panel).
template <auto L, auto E, auto Serv, auto Sel, size_t I>
constexpr auto AltraCartella(const char* caption, const char* hint) {
  constexpr int top = 6 + 30 * static_cast<int>(I);
  return Righe(Etichetta<L>(caption, 8, top + 4, 120), Ctrl<E>(nullptr, 130, top, 360, 21).ConNota(49 + I),
               Bottone<Serv, &F::BitBtn_ServAltraClick>("S", hint, 580, top - 1, 28).Con([](TButton& b) { b.Tag = I; }),
               Bottone<Sel, &F::BitBtn_SelAltraClick>("Seleziona", nullptr, 496, top - 1, 80).Con([](TButton& b) {
                 b.Tag = I;
               }));
}
constexpr auto kMultiutenza = UnisciRighe<F>(
    Righe(Etichetta<&F::Label_SoloMulti>("Utilizzabili solo nella versione multiutente", 8, 8, 400).Con([](TLabel& l) {
      l.Font.Style = fsBold;
    }),
          Etichetta<&F::Label_DirServer>("Cartella Dati", 8, 34, 120),
          Ctrl<&F::Edit_DirServer>(nullptr, 130, 30, 360, 21).ConNota(43),
          Bottone<&F::BitBtn_SelServer, &F::BitBtn_SelServerClick>("Seleziona", nullptr, 496, 29, 80),
          Bottone<&F::BitBtn_DefServer, &F::BitBtn_DefServerClick>("D", "Riporta il percorso di Default", 580, 29, 28),
          Etichetta<&F::Label_Codice>("Codice identificativo utente", 8, 66, 170),
          Numero<&F::SpinEdit4, 1, 99>(180, 62, 60).ConNota(44),
          Etichetta<&F::Label_Univoco>(
              "Il codice identificativo utente deve essere univoco per ogni utente collegato al Server", 8, 90, 640),
          Etichetta<&F::Label_Nome>("Nome", 260, 66, 40), Ctrl<&F::Edit10>(nullptr, 300, 62, 190, 21).ConNota(45),
          Casella<&F::CheckBox25>("Controllare l'integrità degli archivi", 8, 114, 230, 46).Clic<&F::VisibilitaClick>(),
          Etichetta<&F::Label_Ogni>("ogni", 244, 116, 30), Numero<&F::SpinEdit10, 1, 365>(276, 112, 50),
          Etichetta<&F::Label_Giorni>("giorni", 332, 116, 50),
          Casella<&F::CheckBox_AltreDir>("Altre cartelle ...", 8, 144, 200, 47).Clic<&F::VisibilitaClick>(),
          Casella<&F::CheckBox_cart>("Riporta intero percorso", 300, 144, 200, 48)
              .Suggerisce("Indica se riportare il percorso per intero della cartella selezionata"),
          Ctrl<&F::Panel_AltreDir>(nullptr, 0, 166, 660, 96).Con([](TPanel& p) { p.BevelOuter = bvNone; })),
    AltraCartella<&F::Label_DirPnot, &F::Edit_DirPnot, &F::BitBtn_ServPnot, &F::BitBtn_SelPnot, 0>(
        "Cartella prima nota", "Riporta lo stesso percorso del Server per la Prima Nota"),
    AltraCartella<&F::Label_DirPdf, &F::Edit_DirPdf, &F::BitBtn_ServPdf, &F::BitBtn_SelPdf, 1>(
        "Cartella doc. digitali",
        "Riporta lo stesso percorso del Server per i documenti in PDF stampati in modo automatico"),
    AltraCartella<&F::Label_DirStPdf, &F::Edit_DirStPdf, &F::BitBtn_ServStPdf, &F::BitBtn_SelStPdf, 2>(
        "Cartella di scambio", "Riporta lo stesso percorso del Server per la Cartella di scambio"),
    Righe(Etichetta<&F::Label_Utenti>("Utenti collegati:", 8, 274, 640),
          Casella<&F::CheckBox_Rete>("Uso in rete: più postazioni lavorano sulla stessa Cartella Dati", 8, 298, 400,
                                     43)
              .Clic<&F::VisibilitaClick>(),
          Etichetta<&F::Label_NumPost>("Numero postazioni", 420, 300, 110), Numero<&F::SpinEdit_NumPost, 1, 10>(534, 296, 50),
          Ctrl<&F::Label_NotaRete>(qoDatSys::kNotaRete, 8, 322, 640, 28).Con([](TLabel& l) { l.WordWrap = true; })));

constexpr const char* kCartelle[3] = {"Cartella 1", "Cartella 2", "Cartella 3"};
// Backup folder I: its tick, folder, buttons, days and last backup. The buttons' tags name the
// folder; the edit carries the help note.
template <size_t I>
constexpr auto CartellaSalva() {
  constexpr int top = 34 + 44 * static_cast<int>(I);
  // Every control of the row goes through this lambda, which gives it GroupBox_Cartelle as its
  // parent. The positions are therefore measured inside the group and not on the page.
  constexpr auto su = [](auto r) { return r.template Su<&F::GroupBox_Cartelle>(); };
  return Righe(
      su(Casella<Elemento<&F::CheckBoxCart, I>{}>(kCartelle[I], 10, top + 2, 76, 61 + I)
             .template Clic<&F::VisibilitaClick>()),
      su(Ctrl<Elemento<&F::EditCart, I>{}>(nullptr, 90, top, 240, 21).ConNota(64 + I)),
      su(Bottone<Elemento<&F::BitBtnSelCart, I>{}, &F::BitBtn_SelCartClick>("Seleziona", nullptr, 334, top - 1, 70)
             .Con([](TButton& b) { b.Tag = I; })),
      su(Bottone<Elemento<&F::BitBtnDefCart, I>{}, &F::BitBtn_DefCartClick>("D", "Riporta il percorso di Default", 406,
                                                                            top - 1, 22)
             .Con([](TButton& b) { b.Tag = I; })),
      su(Numero<Elemento<&F::SpinEditCart, I>{}, 0, 999>(460, top, 50)),
      su(Etichetta<Elemento<&F::LabelUltimo, I>{}>("Ultimo salvataggio", 90, top + 26, 110)),
      su(Ctrl<Elemento<&F::DateUltimo, I>{}>(nullptr, 204, top + 22, 110, 21)));
}
constexpr auto kSalvataggi = UnisciRighe<F>(
    Righe(Etichetta<&F::Label_Salva>(
              "Parametri per le copie periodiche di salvataggio (backup) degli archivi del programma", 8, 8, 640)
              .Con([](TLabel& l) { l.Font.Style = fsBold; }),
          Casella<&F::CheckBox12>("Effettuare il salvataggio dei dati", 8, 30, 300, 52).Clic<&F::VisibilitaClick>(),
          Ctrl<&F::GroupBox_Salvare>(" Salvare ", 8, 52, 656, 110),
          Casella<&F::CheckBox18>("All'avvio del programma", 10, 18, 200, 53),
          Casella<&F::CheckBox19>("All'uscita del programma", 10, 38, 200, 54),
          Casella<&F::CheckBox20>("Ad una determinata ora della giornata", 10, 58, 250, 55).Clic<&F::VisibilitaClick>(),
          Etichetta<&F::Label_Alle>("Alle:   ore", 30, 84, 60), Numero<&F::SpinEdit3, 0, 23>(92, 80, 44).ConNota(56),
          Etichetta<&F::Label_Minuti>("minuti", 184, 84, 40), Numero<&F::SpinEdit5, 0, 59>(140, 80, 44).ConNota(57),
          Casella<&F::CheckBox13>("Chiedere conferma prima di effettuare il salvataggio ", 290, 18, 360, 58),
          Casella<&F::CheckBox14>("Ottimizzare controllando la data di archiviazione", 290, 38, 360, 59),
          Casella<&F::CheckBox_Ft>("Effettuare anche il salvataggio delle foto", 290, 58, 360, 60),
          Ctrl<&F::GroupBox_Cartelle>(" Attiva / Disattiva cartelle di salvataggio ", 8, 168, 656, 176),
          Etichetta<&F::Label_OgniQuanti>("ogni quanti giorni salvare", 430, 16, 160)),
    CartellaSalva<0>(), CartellaSalva<1>(), CartellaSalva<2>(),
    Righe(Casella<&F::CheckBox_mm>("Cartella 3 mensile", 520, 124, 130, 67)
              .Suggerisce("Viene creata una cartella differente per ogni mese")));

constexpr const char* kRigheIntestatario[8] = {"Riga 1°",    "  \"    2°", "  \"    3°", "  \"    4°",
                                               "  \"    5°", "  \"    6°", "  \"    7°", "  \"    8°"};
template <size_t I>
constexpr auto RigaIntestatario() {
  constexpr int top = 26 + 29 * static_cast<int>(I);
  return Righe(Etichetta<Elemento<&F::LabelIntest, I>{}>(kRigheIntestatario[I], 12, top + 4, 60)
                   .template Su<&F::GroupBox_Intest>(),
               Ctrl<Elemento<&F::EditIntest, I>{}>(nullptr, 76, top, 560, 21)
                   .template Su<&F::GroupBox_Intest>()
                   .ConNota(68 + I));
}
constexpr auto kIntestatario =
    UnisciRighe<F>(Righe(Ctrl<&F::GroupBox_Intest>(
                       " Dati Utente (Questi dati vengono riportati automaticamente su tutte le stampe dei documenti) ",
                       8, 8, 656, 270)),
                   RigaIntestatario<0>(), RigaIntestatario<1>(), RigaIntestatario<2>(), RigaIntestatario<3>(),
                   RigaIntestatario<4>(), RigaIntestatario<5>(), RigaIntestatario<6>(), RigaIntestatario<7>());

// A movement code of " P.Nota ": caption, code (blank: the account's code), its chooser and its
// description.
template <auto L, auto E, auto D, auto B>
constexpr auto CodiceMovimento(const char* caption, int top, int nota) {
  // The code typed is put in its normal form when the edit loses the focus, and the label D then
  // receives its description from AggiornaDescrizioniCodici. A blank code is a valid choice and
  // leaves that label empty.
  return Righe(Etichetta<L>(caption, 10, top + 4, 150),
               Ctrl<E>(nullptr, 164, top, 70, 21)
                   .Suggerisce("Se Spazio  viene utilizzato il codice conto")
                   .ConNota(nota)
                   .Con([](TEdit& e) { e.MaxLength = 5; })
                   .template Al<&TEdit::OnExit, &F::CodiceMovimentoExit>(),
               Etichetta<D>("", 270, top + 4, 360),
               Bottone<B, &F::BitBtn_CodiceClick>("...", nullptr, 238, top - 1, 26));
}
template <auto M>
constexpr auto Conto(int nota) {
  // The drop-down style lets the user pick only an account that is in the list. The items aren't
  // given here: RiempiControlli loads them each time, before it looks for the stored account among
  // them.
  return Ctrl<M>(nullptr, 164, 14, 250, 21)
      .ConNota(nota)
      .Con([](TComboBox& c) { c.Style = csDropDownList; })
      .template Al<&TComboBox::OnChange, &F::ComboContoChange>();
}
constexpr auto kPrimaNota = UnisciRighe<F>(
    Righe(Etichetta<&F::Label_NumPN>("N. progressivo prima nota contabile", 8, 12, 220),
          Ctrl<&F::Edit14>(nullptr, 230, 8, 80, 21).ConNota(76).Con([](TEdit& e) { e.Alignment = taRightJustify; }),
          Bottone<&F::BitBtn_NumPN, &F::BitBtn_NumPNClick>("Aggiorna", "Aggiorna il numero di prima nota", 316, 7, 70),
          Casella<&F::CheckBox22>("Aggiornare in modo automatico il conto di prima nota \"Incassi/Pagamenti\"", 8, 38,
                                  500, 77)
              .Clic<&F::VisibilitaClick>(),
          Ctrl<&F::GroupBox_Incassi>("", 8, 58, 656, 100),
          Etichetta<&F::Label_ContoInc>("Conto Incassi/Pagamenti", 10, 18, 150), Conto<&F::ComboBox1>(78)),
    CodiceMovimento<&F::Label_Inc, &F::EditPnInc, &F::Label_DesInc, &F::BitBtn_CodInc>("Codice per gli Incassi", 42,
                                                                                       79),
    CodiceMovimento<&F::Label_Pag, &F::EditPnPag, &F::Label_DesPag, &F::BitBtn_CodPag>("Codice per i Pagamenti", 70,
                                                                                       80),
    Righe(Casella<&F::CheckBox_iva>("Gestire l'applicazione dell'IVA \"per cassa\"", 8, 166, 500, 81)
              .Clic<&F::VisibilitaClick>(),
          Ctrl<&F::GroupBox_Iva>("", 8, 186, 656, 100), Etichetta<&F::Label_ContoIva>("Conto IVA", 10, 18, 150),
          Conto<&F::ComboBox_IVA>(82)),
    CodiceMovimento<&F::Label_IvaAcq, &F::Edit_IVAacq, &F::Label_DesIvaAcq, &F::BitBtn_CodIvaAcq>("Codice IVA acquisti",
                                                                                                  42, 83),
    CodiceMovimento<&F::Label_IvaVen, &F::Edit_IVAven, &F::Label_DesIvaVen, &F::BitBtn_CodIvaVen>("Codice IVA vendite",
                                                                                                  70, 84),
    Righe(Ctrl<&F::RadioGroup5>("Gestire i Codici Movimenti ...", 8, 294, 656, 40).ConNota(85).Con([](TRadioGroup& g) {
      for (const char* v : {"in forma Tabellare", "ad Albero", "in entrambi i modi"}) g.Items.Add(v);
      g.Columns = 3;
    })));

constexpr auto kStampanteFiscale =
    Righe(Casella<&F::CheckBox29>("Gestire la stampa dello scontrino su stampante fiscale", 8, 8, 500, 86)
              .Clic<&F::VisibilitaClick>(),
          Ctrl<&F::GroupBox_StF>(" Parametri stampante fiscale ", 8, 30, 656, 310),
          Etichetta<&F::Label_Modello>("Marca / Modello / Funzionamento ", 10, 20, 300),
          Ctrl<&F::ComboBox2>(nullptr, 10, 36, 636, 21)
              .ConNota(87)
              .Con([](TComboBox& c) {
                // The position of a model in this list is the value kept in
                // ModelloStampanteFiscale. AggiornaVisibilita also tests it by number: 0 and 1
                // show the COM1 choice, 2 and 3 the exchange folder. A new model belongs at the
                // end, together with a decision there about which group it falls in.
                c.Style = csDropDownList;
                for (const char* m :
                     {"Custom / Kube con collegamento XON-XOFF",
                      "Sarema / Extra, Frontiera, SX3, Sico 6000, club, R503, R1000 con collegamento XON-XOFF",
                      "Modalità \"AutoRun\" per il programma \"WinEcrConf.exe\"",
                      "Linea Olivetti che utilizzano il programma \"ELA Execute\""})
                  c.Items.Add(m);
              })
              .Al<&TComboBox::OnChange, &F::VisibilitaClick>(),
          Ctrl<&F::GroupBox_Reparti>(" Reparti ", 10, 64, 300, 150),
          Ctrl<&F::RadioButton1>("Fisso ", 10, 20, 60, 17).ConNota(88).Clic<&F::VisibilitaClick>(),
          Numero<&F::SpinEdit12, 1, 99>(74, 18, 50).ConNota(89),
          Ctrl<&F::RadioButton2>("Variabile in base all'IVA", 10, 44, 200, 17).ConNota(90).Clic<&F::VisibilitaClick>(),
          Ctrl<&F::StringGrid_Reparti>(nullptr, 10, 64, 170, 80).ConNota(91).Con([](TStringGrid& g) {
            // One heading row and one row for each of the four departments. Column 0 is fixed and
            // holds the department's number, while column 1 is the VAT rate that the user types.
            // Cells takes the column first and then the row.
            g.ColCount = 2;
            g.RowCount = 5;
            g.FixedCols = 1;
            g.FixedRows = 1;
            g.DefaultRowHeight = 15;
            g.Options = g.Options | goEditing;
            g.Cells(0, 0) = "Reparto";
            g.Cells(1, 0) = "IVA";
            for (int r = 1; r <= 4; ++r) g.Cells(0, r) = std::to_string(r);
          }),
          Casella<&F::CheckBox23>("Stampare il \"Codice Articolo\" al posto della \"Descrizione Articolo\"", 10, 222,
                                  500, 92),
          Ctrl<&F::RadioGroup_InizCom1>("Inizializzare la porta COM1 del pc", 320, 64, 326, 80)
              .ConNota(93)
              .Con([](TRadioGroup& g) {
                for (const char* v : {"all'avvio", "ad ogni scontrino", "non inizializzare"}) g.Items.Add(v);
              }),
          // The serial port's set-up is for the models on COM1, the exchange folder for the others: the
          // two never show together, in one place.
          Etichetta<&F::Label_cr>("Cartella di Scambio dati con la stampante fiscale", 320, 70, 326)
              .Condivide<&F::RadioGroup_InizCom1>(),
          Ctrl<&F::Edit_cr>(nullptr, 320, 88, 250, 21).ConNota(94).Condivide<&F::RadioGroup_InizCom1>(),
          Bottone<&F::BitBtn_SelCr, &F::BitBtn_SelCrClick>("Seleziona", nullptr, 574, 87, 72)
              .Condivide<&F::RadioGroup_InizCom1>(),
          Casella<&F::CheckBox_00>("Esprimere gli importi in centesimi", 320, 118, 300, 95)
              .Condivide<&F::RadioGroup_InizCom1>());

template <auto M>
constexpr auto Colore(int left, int nota) {
  // The panel is a colour sample, and its own Color is the value being edited: PanelColoreClick
  // changes it, and the row in kLegami copies it into the record.
  return Ctrl<M>(nullptr, left, 196, 56, 21)
      .ConNota(nota)
      .Con([](TPanel& p) {
        p.BevelOuter = bvLowered;
        p.Cursor = crHandPoint;
      })
      .template Clic<&F::PanelColoreClick>();
}
constexpr auto kPersonalizza = Righe(
    Casella<&F::CheckBox10>("Attiva tutti i comandi riservati del programma", 8, 8, 400, 96)
        .Clic<&F::VisibilitaClick>(),
    Ctrl<&F::RadioGroup2>("Convertire le operazioni", 8, 30, 320, 40).ConNota(97).Con([](TRadioGroup& g) {
      for (const char* v : {"in maiuscolo", "no", "prima maiusc."}) g.Items.Add(v);
      g.Columns = 3;
    }),
    Ctrl<&F::RadioGroup_tgl>("Inserimento facilitato degli articoli con Taglie e Colori", 340, 30, 324, 40)
        .ConNota(98)
        .Con([](TRadioGroup& g) {
          for (const char* v : {"no", "si ", "si Tab. ridotta"}) g.Items.Add(v);
          g.Columns = 3;
        }),
    Etichetta<&F::Label_Titolo>("Titolo \"Preventivi\"", 8, 84, 120),
    Ctrl<&F::Edit24>(nullptr, 130, 80, 198, 21)
        .Suggerisce("Consente di ridefinire il titolo da dare al modulo \"Preventivi\"")
        .ConNota(99),
    Etichetta<&F::Label_Riep>("N. documenti da visualizzare nel riepilogo", 8, 116, 270),
    Numero<&F::SpinEdit_riep, 0, 9999>(280, 112, 50).ConNota(100),
    Etichetta<&F::Label_Mesi>("Mesi prec. da analizzare nella prima nota mag.", 8, 144, 270),
    Numero<&F::SpinEdit_mm, 1, 120>(280, 140, 50).ConNota(101),
    Etichetta<&F::Label_Htab>("Altezza righe tabelle (15-30)", 8, 172, 270),
    Numero<&F::SpinEdit_Htab, 0, 50>(280, 168, 50).ConNota(102),
    Etichetta<&F::Label_Colore>("Colore righe tabelle", 8, 200, 140), Colore<&F::Panel6>(150, 103),
    Colore<&F::Panel6f>(210, 104),
    Bottone<&F::BitBtn_Colore, &F::BitBtn_ColoreClick>("D", "Ripristina il colore di Default", 270, 195, 26),
    Etichetta<&F::Label_Car>("Aumentare il carattere nelle tabelle di punti", 8, 228, 270),
    Numero<&F::SpinEdit_car, 0, 19>(280, 224, 50).ConNota(105),
    Etichetta<&F::Label_sx>("Margine sinistro celle tabelle", 8, 256, 270),
    Numero<&F::SpinEdit_sxTab, 0, 3>(280, 252, 50).ConNota(106),
    Ctrl<&F::GroupBox_Lettere>(" Dati personali da utilizzare nella comp. delle 'Lettere' ", 340, 80, 324, 108),
    Etichetta<&F::Label_DL1>("Firma 1", 10, 26, 50), Ctrl<&F::Edit_DL1>(nullptr, 64, 22, 250, 21).ConNota(107),
    Etichetta<&F::Label_DL2>("Firma 2", 10, 54, 50), Ctrl<&F::Edit_DL2>(nullptr, 64, 50, 250, 21).ConNota(108),
    Etichetta<&F::Label_DL3>("Firma 3", 10, 82, 50), Ctrl<&F::Edit_DL3>(nullptr, 64, 78, 250, 21).ConNota(109),
    Casella<&F::CheckBox_dtc>("Differenziare le tabelle di taglie e colori in base alla categoria", 340, 200, 324, 110),
    Casella<&F::CheckBox_OrdAlf>("Nell’ordinamento considerare solo i caratteri alfanumerici", 340, 222, 324, 111),
    Casella<&F::CheckBox_RigaEv>("Evidenziare la riga attiva nelle tabelle", 340, 244, 324, 112));

// Menu list I: its group (two columns, three rows) and its check list.
template <size_t I>
constexpr auto ListaMenuPagina() {
  // Even lists go in the left column and odd ones in the right, one pair to a line. List 3 stands
  // at left 216 + 152 = 368 and top 8 + 112 = 120, beside list 2, which is the sales list of the
  // same menu.
  return Righe(
      Ctrl<Elemento<&F::GroupBoxMenu, I>{}>(kTitoliMenu[I], 216 + static_cast<int>(I % 2) * 152,
                                            8 + static_cast<int>(I / 2) * 112, 148, 108)
          .template Su<&F::TabSheet_Menu>()
          .ConNota(115 + I),
      Ctrl<Elemento<&F::CheckListMenu, I>{}>().template Su<Elemento<&F::GroupBoxMenu, I>{}>().Allinea(alClient).Con(
          [](TCheckListBox& l) {
            for (const char* v : kListeMenu[I].voci) l.Items.Add(v);
          }));
}
constexpr auto kMenu = UnisciRighe<F>(
    Righe(Ctrl<&F::GroupBox_Attiva>(" Attivare il menu ... ", 8, 8, 200, 64),
          Casella<&F::CheckBox_oriz>("Orizzontale", 12, 18, 150, 113).Clic<&F::VisibilitaClick>(),
          Casella<&F::CheckBox_vert>("Verticale", 12, 40, 150, 114).Clic<&F::VisibilitaClick>()),
    ListaMenuPagina<0>(), ListaMenuPagina<1>(), ListaMenuPagina<2>(), ListaMenuPagina<3>(), ListaMenuPagina<4>(),
    ListaMenuPagina<5>(),
    Righe(Casella<&F::CheckBox_Fp>("Aprire tutte le finestre nella finestra principale", 8, 350, 400, 121),
          Ctrl<&F::Image_Menu>(nullptr, 8, 80, 200, 250).Con([](TImage& i) {
            i.Stretch = true;
            i.Proportional = true;
          })));

// The complete table that the constructor hands to DisponiFinestra. A new page table must be added
// to this list as well, or its controls get no position, caption or handler from it.
constexpr auto kControlli = UnisciRighe<F>(kCornice, kPredefiniti, kArrotondamenti, kVari, kMultiutenza, kSalvataggi,
                                           kIntestatario, kPrimaNota, kStampanteFiscale, kPersonalizza, kMenu);

}  // namespace
}  // namespace qoDatSys

// The constructor lays the window out but doesn't fill it with the system's settings.
// ApriDatiSistema loads those afterwards and then calls RiempiControlli, so a new form must not be
// shown without that step.
TFormDatSys::TFormDatSys() : TForm("TFormDatSys") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla}, PostoCornice::NonMinore);
  DisponiFinestra(*this, qoDatSys::kFinestra, qoDatSys::kControlli);
  NoteAiuto.Collega(*this, Name, RichEdit_Aiuto, Panel_Aiuto, CheckBox_Aiuto, UltStampe.MostraPannelloAiuto);
}

// ---------------------------------------------------------------------------------------------
// Filling and copying back

namespace qoDatSys {
namespace {

using F = TFormDatSys;
using P = RecParametriSys;
using L = LegameControllo<F, P>;

// A row from three captureless lambdas: the control, its filling, its copying back.
template <class C, class R, class K>
constexpr L Riga(C, R, K) {
  // The arguments serve only to deduce the lambdas' types; the lambdas stored in the row build
  // fresh ones from those types when they are called. This works only for lambdas that capture
  // nothing, and in exchange a row holds no state and the whole table can be a constant.
  return {[](const F& f) -> const TControl& { return C{}(f); }, [](F& f, const P& p) { R{}(f, p); },
          [](const F& f, P& p) { K{}(f, p); }};
}
// A table part from its rows, and the parts joined in order.
template <class... T>
constexpr auto Tabella(const T&... t) {
  // Each argument is converted to the row type L, so rows made by Lega, LegaFuori, LegaCon and
  // Riga can stand side by side in one array.
  return std::array<L, sizeof...(T)>{L(t)...};
}
template <size_t... N>
constexpr std::array<L, (N + ...)> UnisciLegami(const std::array<L, N>&... parti) {
  // Copies every part behind the one before it, with i as the running offset: parts of 2 and 3
  // rows give an array of 5, with the second part starting at 2. The order of the arguments
  // becomes the order in which rows are filled and copied, and some rows depend on it.
  std::array<L, (N + ...)> t{};
  size_t i = 0;
  ((std::copy(parti.begin(), parti.end(), t.begin() + i), i += N), ...);
  return t;
}
// Control C and a setting outside the system record, reached by the lambda A, converted by their
// types as the record's own fields are.
template <auto C, class A>
constexpr L LegaFuori(A) {
  // A returns a reference to the setting, so the same lambda serves to read it when filling and to
  // write it when copying. The record passed to the row isn't used. A lambda that returned a plain
  // value would have nothing to store into.
  return LegaCon<C, P>([](F& f, const P&) { qolegami::Riempi(f.*C, A{}()); },
                       [](const F& f, P&) { qolegami::Copia(f.*C, A{}()); });
}
// A text of the record, kept without its outer spaces.
template <auto C, auto D>
constexpr L LegaTesto() {
  return LegaCon<C, P>([](F& f, const P& p) { (f.*C).Text = p.*D; },
                       [](const F& f, P& p) { p.*D = TogliSpazi((f.*C).Text); });
}

// The percentage of cost increase: a number written in the window's percentage format; a text
// that does not read stores 0 (and the window says so).
double LeggiPercentuale(const std::string& testo, bool& errore) {
  // The flag is cleared on entry, so it speaks of this text alone and an earlier error is lost.
  // The row for Edit26 has no way to report it, which is why CopiaControlli calls this function a
  // second time just for the flag.
  errore = false;
  const double v = LeggiNumero(testo, OpzioniComuni.FormatoPercentuali, errore);
  return errore ? 0 : v;
}
// The VAT rate of department r (1 to 4); a cell that does not read stores 0.
int LeggiReparto(const TStringGrid& g, int r, bool& errore) {
  // Row r of the grid is department r, because row 0 is the heading. As in LeggiPercentuale the
  // flag is reset on each call, so a caller that goes through several rows must stop at the first
  // error to keep it.
  errore = false;
  const int v = LeggiIntero(g.Cells(1, r), errore);
  return errore ? 0 : v;
}
// The account chosen in a list of accounts, when it is one of 1 to 99.
void LeggiConto(const TComboBox& c, int& campo) {
  // Works back from the text shown in the list to the account's number. If that number doesn't
  // read or lies outside 1 to 99, the field isn't touched, so the account stored before stays in
  // the record.
  bool e = false;
  const int n = LeggiIntero(EstraiNumeroConto(CercaCodiceConto(c.Text)), e);
  if (!e && n >= 1 && n <= 99) campo = n;
}

// Backup folder I: its tick, its folder, its days and the date of its last backup (kept only when
// it shows and is set).
template <size_t I>
auto& SalvaAttiva(auto& p) {
  // The parameter is auto& so that one function serves both directions: given the const record it
  // returns a reference for filling, and given the writable one a reference to assign to.
  return I == 0 ? p.SalvaCartella1Ok : I == 1 ? p.SalvaCartella2Ok : p.SalvaCartella3Ok;
}
template <size_t I>
std::string& CartellaDiSalvataggio() {
  return I == 0 ? Cartelle.CartellaSalva1 : I == 1 ? Cartelle.CartellaSalva2 : Cartelle.CartellaSalva3;
}
template <size_t I>
auto& GiorniSalva(auto& p) {
  // The days of folder 1 are in SalvaOgniGiorni, but those of folders 2 and 3 are in
  // Cartella3MensileVal1 and Cartella3MensileVal2. In spite of their names, these two fields hold
  // day intervals here; the monthly choice for the third folder is the separate
  // Cartella3MensileOk.
  return I == 0 ? p.SalvaOgniGiorni : I == 1 ? p.Cartella3MensileVal1 : p.Cartella3MensileVal2;
}
template <size_t I>
int& UltimoSalva() {
  // The date is kept as a compact whole number, which ConvertiDataCompatta and CompattaDaData turn
  // to and from a date. This window takes a value of 100 or less to mean that there is no date
  // yet.
  return I == 0 ? UltSalva.SalvaUltimo1 : I == 1 ? UltSalva.SalvaUltimo2 : UltSalva.SalvaUltimo3;
}
template <size_t I>
constexpr auto LegaCartellaSalva() {
  // Four rows for each folder: its tick, path, interval and last date. The tick and the interval
  // belong to the system record, while the path and the date are globals outside it, so those two
  // lambdas ignore the record.
  return Tabella(Riga([](const F& f) -> const TControl& { return f.CheckBoxCart[I]; },
                      [](F& f, const P& p) { f.CheckBoxCart[I].Checked = SalvaAttiva<I>(p); },
                      [](const F& f, P& p) { SalvaAttiva<I>(p) = f.CheckBoxCart[I].Checked; }),
                 Riga([](const F& f) -> const TControl& { return f.EditCart[I]; },
                      [](F& f, const P&) { f.EditCart[I].Text = CartellaDiSalvataggio<I>(); },
                      [](const F& f, P&) { CartellaDiSalvataggio<I>() = TogliSpazi(f.EditCart[I].Text); }),
                 Riga([](const F& f) -> const TControl& { return f.SpinEditCart[I]; },
                      [](F& f, const P& p) { f.SpinEditCart[I].Value = GiorniSalva<I>(p); },
                      [](const F& f, P& p) { GiorniSalva<I>(p) = f.SpinEditCart[I].Value; }),
                 Riga([](const F& f) -> const TControl& { return f.DateUltimo[I]; },
                      [](F& f, const P&) {
                        // With no date stored the picker isn't touched. What it then displays
                        // means nothing, and AggiornaVisibilita keeps it hidden.
                        if (UltimoSalva<I>() > 100) f.DateUltimo[I].Date = ConvertiDataCompatta(UltimoSalva<I>());
                      },
                      [](const F& f, P&) {
                        // The visibility test guards the stored date. A folder that is unticked or
                        // was never saved has its picker hidden, and without the test whatever the
                        // picker holds would be written as the date of a backup. Changing when the
                        // picker shows therefore changes what is stored too.
                        if (f.DateUltimo[I].Visible && f.DateUltimo[I].Date() > 0)
                          UltimoSalva<I>() = CompattaDaData(f.DateUltimo[I].Date);
                      }));
}
// Heading line I of the holder.
template <size_t I>
constexpr L LegaIntestatario() {
  // The line is copied exactly as typed, with its outer spaces, unlike the folders and the codes.
  // CopiaControlli compares the whole set before and after the copying to decide whether the
  // holder's file must be written.
  return Riga([](const F& f) -> const TControl& { return f.EditIntest[I]; },
              [](F& f, const P&) { f.EditIntest[I].Text = OpzioniComuni.DatiIntestatario[I]; },
              [](const F& f, P&) { OpzioniComuni.DatiIntestatario[I] = f.EditIntest[I].Text; });
}
// Menu list I: its items' ticks in its preference text ("S" or "N" from the list's first
// character); the first list of each text starts it afresh, all "S".
template <size_t I>
constexpr L LegaMenu() {
  // Both directions go through the item's position. In the horizontal purchases list, unticking
  // only "Ordini" (item 2, first character 6) writes an 'N' at character 8, which gives
  // "SSSSSSSSNSSS" if the sales items are all ticked.
  return Riga([](const F& f) -> const TControl& { return f.CheckListMenu[I]; },
              [](F& f, const P&) {
                const std::string& t = TestoMenu(I);
                // The items come from kListeMenu through the layout, so the count of the control
                // and the positions used here agree. Items that the stored text doesn't reach are
                // ticked by Carattere.
                for (int k = 0; k < f.CheckListMenu[I].Items.Count(); ++k)
                  f.CheckListMenu[I].Checked(k) = Carattere(t, static_cast<size_t>(kListeMenu[I].inizio + k));
              },
              [](const F& f, P&) {
                std::string& testo = TestoMenu(I);
                // Even lists are the sales ones and reset the whole text; the purchases list that
                // shares it then fills in its half. That is why LegaMenu<0> must run before
                // LegaMenu<1>, and so on: the other way round, the reset would wipe the purchases
                // just written. The length test also makes sure there are 12 characters to index.
                if (I % 2 == 0 || testo.size() != 12) testo.assign(12, 'S');
                for (int k = 0; k < f.CheckListMenu[I].Items.Count(); ++k)
                  testo[static_cast<size_t>(kListeMenu[I].inizio + k)] = ConvertiSiNo(f.CheckListMenu[I].Checked(k))[0];
              });
}

// Every setting the window edits, page by page. The working folders come last: setting them
// empties the cash register's folder, which follows them.
constexpr auto kLegami = UnisciLegami(
    Tabella(
        // "Predefiniti"
        Lega<&F::CheckBox1, &P::PrezziIvaCompresaOk>(), Lega<&F::CheckBox2, &P::CostiIvaCompresaOk>(),
        LegaFuori<&F::CheckBox4>([]() -> bool& { return OpzioniNumeri.MigliaiaConSpazio; }),
        LegaFuori<&F::CheckBox5>([]() -> bool& { return OpzioniNumeri.ArrotondamentoAttivo; }),
        Lega<&F::CheckBox7, &P::SaldoAvereMenoDareOk>(), Lega<&F::CheckBox8, &P::SommaScontiTestataOk>(),
        LegaFuori<&F::CheckBox9>([]() -> bool& { return UltScadenze.ScadenzeAvvioOk; }),
        LegaFuori<&F::CheckBox6>([]() -> bool& { return OpzioniComuni.DataStampeOk; }),
        Lega<&F::RadioGroup3, &P::MenuIconeIniziale>(), Lega<&F::CheckBox26, &P::PrioritaCodArticoloOk>(),
        Lega<&F::CheckBox31, &P::NumUtenteCodCliente3Ok>(), Lega<&F::CheckBox_prod, &P::ProduzioneDisattivaOk>(),
        Lega<&F::CheckBox_ImpEs, &P::IvaEsenteImponibileOk>(),
        LegaFuori<&F::CheckBox30>([]() -> bool& { return OpzioniDate.AnnoDueCifre; }),
        Lega<&F::CheckBox_sec, &P::ScadenzeInEstrattiOk>(), Lega<&F::CheckBox_RiBa, &P::RiBaNelleScadenze>(),
        Lega<&F::CheckBox_ScDiff, &P::SegnalaScaricoDifferitaOk>(), Lega<&F::CheckBox24, &P::SegnalaPrezzoCostoOk>(),
        Lega<&F::CheckBox11, &P::SegnalaInserAnagOk>(), Lega<&F::CheckBox_TabPrz, &P::TabellaPrezziQtaOk>(),
        Lega<&F::CheckBox_TabUnc, &P::TabellaPrezziUnicaOk>(), Lega<&F::CheckBox28, &P::EsportazioneConadOk>(),
        LegaFuori<&F::CheckBox_file>([]() -> bool& { return OpzioniDialoghi.DialoghiFileWindowsOk; }),
        Lega<&F::CheckBox_db, &P::DistintaBaseDocOk>(),
        // Bills of materials are duplicated only where they are handled.
        LegaCon<&F::CheckBox_db_dupl, P>(
            [](F& f, const P& p) { f.CheckBox_db_dupl.Checked = p.DuplicaDistintaOk; },
            [](const F& f, P& p) { p.DuplicaDistintaOk = f.CheckBox_db_dupl.Checked && f.CheckBox_db.Checked; }),
        Lega<&F::CheckBox_omg, &P::IvaOmaggiOk>(), Lega<&F::CheckBox_Exp, &P::EsportazioneDocOk>(),
        LegaFuori<&F::CheckBox3>([]() -> bool& { return OpzioniComuni.ArchiviPersonalizzabiliOk; }),
        Lega<&F::CheckBox_Qimp, &P::GestImpegnatoOk>()),
    Tabella(
        // "Arrotondamenti" (the codes themselves are the window's working copies, CodiciArr)
        LegaFuori<&F::CheckBox32>([]() -> bool& { return ArrotondaImpostaOk; }),
        // "Vari"
        Lega<&F::RadioGroup1, &P::AggiornaAnagDaEstC>(),
        LegaCon<&F::SpinEdit1, P>([](F& f, const P& p) { f.SpinEdit1.Value = static_cast<int>(p.IvaDefault); },
                                  [](const F& f, P& p) { p.IvaDefault = f.SpinEdit1.Value; }),
        Lega<&F::SpinEdit2, &P::MaxCaratteriUltFornitore>(),
        LegaCon<&F::Edit26, P>(
            [](F& f, const P& p) {
              // Written with the same percentage format that LeggiPercentuale uses to read it
              // back.
              f.Edit26.Text = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, p.PercAumentoCosti);
            },
            [](const F& f, P& p) {
              // The flag is dropped here, as a row of the table returns nothing. A text that
              // doesn't read stores 0 at this point, and the user is told at the end of
              // CopiaControlli.
              bool errore = false;
              p.PercAumentoCosti = LeggiPercentuale(f.Edit26.Text, errore);
            }),
        Lega<&F::RadioGroup4, &P::CalcoloProvvigioni>(), Lega<&F::SpinEdit9, &P::DimCarattereStampa>(),
        Lega<&F::SpinEdit11, &P::RaggruppaPrimiCaratteri>(), Lega<&F::CheckBox_Promz, &P::PromozioniOk>(),
        LegaFuori<&F::CheckBox_VsPdf>([]() -> bool& { return OpzioniGriglie.ApriFileCreatiOk; }),
        Lega<&F::CheckBox33, &P::RicercaArticoliMagOk>(), Lega<&F::CheckBox_Lcf, &P::CostiUltimiFornitoriOk>(),
        Lega<&F::CheckBox21, &P::ComandiConversioneOk>(),
        // "Multiutenza": the station stays within the stations; the first is the main one.
        // The network installation ("qoRete.dat") as the file holds it now; written when changed.
        LegaCon<&F::CheckBox_Rete, P>(
            [](F& f, const P&) {
              // The window shows what the file says now, which can differ from the running state:
              // a change made here earlier takes effect only at the next start. If the file
              // doesn't read, the values in use are shown instead.
              TImpostazioniRete r;
              if (!LeggiImpostazioniRete(r)) r = {Rete.MultiUtenteOk, Rete.NumeroPostazioni};
              f.SpinEdit_NumPost.Value = r.Postazioni;
              f.CheckBox_Rete.Checked = r.Rete;
            },
            [](const F& f, P&) {
              TImpostazioniRete prima;
              const bool letto = LeggiImpostazioniRete(prima);
              // With the network unticked MassimaPostazioneScelta gives 1, so the choice becomes
              // "no network, one station" whatever number is left in the disabled box.
              const TImpostazioniRete scelta{f.CheckBox_Rete.Checked, MassimaPostazioneScelta(f)};
              // The number of stations counts only while the network is on. A file with the
              // network off and 5 stations equals a choice of off and 1, and nothing is written.
              // When the file couldn't be read there is nothing to compare with, so the choice is
              // written in any case.
              if (letto && scelta.Rete == prima.Rete && (!scelta.Rete || scelta.Postazioni == prima.Postazioni)) return;
              // A failed write is only reported: the rows after this one are still copied and the
              // other settings are still saved.
              if (!SalvaImpostazioniRete(scelta))
                MostraErrore("Impossibile scrivere le impostazioni di rete nel file " + PercorsoImpostazioniRete());
              else
                MostraMessaggio("Le impostazioni di rete valgono dal prossimo avvio: uscire e rientrare nel programma");
            }),
        LegaCon<&F::SpinEdit4, P>(
            [](F& f, const P&) {
              // Replaces the upper limit of 99 given by the layout with 10, which is also the
              // highest number that SpinEdit_NumPost accepts. The value is then held within the
              // running limit: station 7 on an installation of 4 is shown as 4, and without a
              // network the box shows 1.
              f.SpinEdit4.MaxValue = 10;
              f.SpinEdit4.Value = std::clamp(Rete.NumPostazione, 1, MassimaPostazione());
            },
            [](const F& f, P&) {
              // Within the stations chosen here, which the next start reads before this number.
              Rete.NumPostazione = std::clamp(f.SpinEdit4.Value(), 1, std::max(MassimaPostazione(), MassimaPostazioneScelta(f)));
              // This flag is derived from the number and has to be set along with it. Code that
              // changes one without the other would leave the program with two different answers
              // about being the main station.
              Rete.PrimaPostazioneOk = Rete.NumPostazione == 1;
            }),
        LegaCon<&F::Edit10, P>([](F& f, const P&) { f.Edit10.Text = OpzioniComuni.NomeUtentePostazione; },
                               [](const F& f, P&) { OpzioniComuni.NomeUtentePostazione = TogliSpazi(f.Edit10.Text); }),
        // The check of the archives runs on a network only.
        LegaCon<&F::CheckBox25, P>(
            [](F& f, const P& p) { f.CheckBox25.Checked = p.ControllaIntegritaOk; },
            [](const F& f, P& p) { p.ControllaIntegritaOk = f.CheckBox25.Checked && Rete.MultiUtenteOk; }),
        Lega<&F::SpinEdit10, &P::IntegritaOgniGiorni>(),
        // "Salvataggi"
        Lega<&F::CheckBox12, &P::SalvataggioOk>(), Lega<&F::CheckBox18, &P::SalvaAvvioOk>(),
        Lega<&F::CheckBox19, &P::SalvaUscitaOk>(), Lega<&F::CheckBox20, &P::SalvaOraOk>(),
        Lega<&F::SpinEdit3, &P::SalvaOra>(), Lega<&F::SpinEdit5, &P::SalvaMinuti>(),
        Lega<&F::CheckBox13, &P::ConfermaSalvataggioOk>(), Lega<&F::CheckBox14, &P::OttimizzaSalvataggioOk>(),
        Lega<&F::CheckBox_Ft, &P::SalvaFotoOk>()),
    LegaCartellaSalva<0>(), LegaCartellaSalva<1>(), LegaCartellaSalva<2>(),
    Tabella(Lega<&F::CheckBox_mm, &P::Cartella3MensileOk>(),
            // "Intestatario"
            LegaIntestatario<0>(), LegaIntestatario<1>(), LegaIntestatario<2>(), LegaIntestatario<3>(),
            LegaIntestatario<4>(), LegaIntestatario<5>(), LegaIntestatario<6>(), LegaIntestatario<7>()),
    Tabella(
        // " P.Nota " (the lists of accounts are loaded before)
        Lega<&F::CheckBox22, &P::AggiornaContoPnotaOk>(), Lega<&F::CheckBox_iva, &P::IvaPerCassaOk>(),
        LegaCon<&F::ComboBox1, P>(
            [](F& f, const P& p) {
              // The stored number is turned into its description and looked up among the items, so
              // the lists must already be loaded and must use the same wording. An account that
              // isn't found gives index -1, and the box shows no choice.
              f.ComboBox1.ItemIndex =
                  f.ComboBox1.Items.IndexOf(LeggiDescrizioneConto(std::to_string(p.ContoIncassiPagamenti)));
            },
            [](const F& f, P& p) { LeggiConto(f.ComboBox1, p.ContoIncassiPagamenti); }),
        LegaCon<&F::ComboBox_IVA, P>(
            [](F& f, const P& p) {
              f.ComboBox_IVA.ItemIndex =
                  f.ComboBox_IVA.Items.IndexOf(LeggiDescrizioneConto(std::to_string(p.ContoIva)));
            },
            [](const F& f, P& p) { LeggiConto(f.ComboBox_IVA, p.ContoIva); }),
        LegaTesto<&F::EditPnInc, &P::CodMovIncassi>(), LegaTesto<&F::EditPnPag, &P::CodMovPagamenti>(),
        LegaTesto<&F::Edit_IVAacq, &P::CodMovIvaAcquisti>(), LegaTesto<&F::Edit_IVAven, &P::CodMovIvaVendite>(),
        Lega<&F::RadioGroup5, &P::GestioneCodiciMovimenti>(),
        // "St. Fiscale"
        Lega<&F::CheckBox29, &P::GestStampaScontrinoOk>(),
        LegaCon<&F::ComboBox2, P>(
            [](F& f, const P& p) {
              // A stored model beyond the list is shown as the last one, since the list's four
              // items allow 0 to 3. On the way back a box with nothing chosen has index -1, which
              // is stored as 0, so the record never gets a negative model from here.
              f.ComboBox2.ItemIndex = std::clamp(p.ModelloStampanteFiscale, 0, f.ComboBox2.Items.Count() - 1);
            },
            [](const F& f, P& p) { p.ModelloStampanteFiscale = std::max(0, f.ComboBox2.ItemIndex()); }),
        LegaCon<&F::SpinEdit12, P>(
            [](F& f, const P& p) { f.SpinEdit12.Value = std::clamp(p.RepartoPrincipale, 1, 99); },
            [](const F& f, P& p) { p.RepartoPrincipale = f.SpinEdit12.Value; }),
        // One department for all, or one for each VAT rate: the two buttons are one setting.
        LegaCon<&F::RadioButton2, P>(
            [](F& f, const P& p) {
              f.RadioButton2.Checked = p.RepartoVariabileIvaOk;
              f.RadioButton1.Checked = !p.RepartoVariabileIvaOk;
            },
            [](const F& f, P& p) { p.RepartoVariabileIvaOk = f.RadioButton2.Checked; }),
        LegaCon<&F::StringGrid_Reparti, P>(
            [](F& f, const P& p) {
              // The grid counts departments from 1 and the record from 0: the rate of department 1
              // is in row 1 and in IvaReparti[0].
              for (int r = 1; r <= 4; ++r) f.StringGrid_Reparti.Cells(1, r) = std::to_string(p.IvaReparti[r - 1]);
            },
            [](const F& f, P& p) {
              bool errore = false;
              // Every row is read even after an error, so one bad cell becomes 0 without stopping
              // the others. The flag is overwritten at each turn and not used here.
              for (int r = 1; r <= 4; ++r) p.IvaReparti[r - 1] = LeggiReparto(f.StringGrid_Reparti, r, errore);
            }),
        Lega<&F::CheckBox23, &P::ScontrinoCodArticoloOk>(), Lega<&F::RadioGroup_InizCom1, &P::InizializzaCom1>(),
        Lega<&F::CheckBox_00, &P::ImportiCentesimiOk>(),
        // "Personalizza"
        LegaFuori<&F::CheckBox10>([]() -> bool& { return OpzioniComuni.ComandiRiservati; }),
        LegaFuori<&F::RadioGroup2>([]() -> int& { return OpzioniComuni.ConvertiOperazioni; })),
    Tabella(Lega<&F::RadioGroup_tgl, &P::TaglieColoriFacilitato>(),
            LegaCon<&F::Edit24, P>([](F& f, const P&) { f.Edit24.Text = OpzioniComuni.TitoloPreventivi; },
                                   [](const F& f, P&) { OpzioniComuni.TitoloPreventivi = TogliSpazi(f.Edit24.Text); }),
            Lega<&F::SpinEdit_riep, &P::NumDocRiepilogo>(),
            LegaCon<&F::SpinEdit_mm, P>([](F& f, const P& p) { f.SpinEdit_mm.Value = p.MesiPnotaMag; },
                                        [](const F& f, P& p) { p.MesiPnotaMag = std::max(1, f.SpinEdit_mm.Value()); }),
            LegaFuori<&F::SpinEdit_Htab>([]() -> int& { return OpzioniGriglie.AltezzaRigheGriglie; }),
            LegaCon<&F::Panel6, P>([](F& f, const P& p) { f.Panel6.Color = p.ColoreRigheGriglia; },
                                   [](const F& f, P& p) { p.ColoreRigheGriglia = f.Panel6.Color; }),
            LegaCon<&F::Panel6f, P>([](F& f, const P& p) { f.Panel6f.Color = p.ColoreRigheGriglia2; },
                                    [](const F& f, P& p) { p.ColoreRigheGriglia2 = f.Panel6f.Color; }),
            LegaFuori<&F::SpinEdit_car>([]() -> int& { return OpzioniGriglie.PassoFontGriglie; }),
            // The text's offset in a cell follows the margin.
            LegaCon<&F::SpinEdit_sxTab, P>([](F& f, const P& p) { f.SpinEdit_sxTab.Value = p.MargineSxTabelle; },
                                           [](const F& f, P& p) {
                                             p.MargineSxTabelle = f.SpinEdit_sxTab.Value;
                                             // The two values always add up to 3: a margin of 1
                                             // gives an offset of 2, and a margin of 3 gives 0.
                                             // The box allows 0 to 3, which keeps the offset from
                                             // going negative, so a wider range there would need
                                             // another formula here.
                                             p.ScostamentoTestoCelle = 3 - p.MargineSxTabelle;
                                           }),
            Lega<&F::Edit_DL1, &P::FirmaLettere1>(), Lega<&F::Edit_DL2, &P::FirmaLettere2>(),
            Lega<&F::Edit_DL3, &P::FirmaLettere3>(), Lega<&F::CheckBox_dtc, &P::TaglieColoriCategoriaOk>(),
            LegaFuori<&F::CheckBox_OrdAlf>([]() -> bool& { return OpzioniNumeri.OrdinaSoloAlfanumerici; }),
            Lega<&F::CheckBox_RigaEv, &P::EvidenziaRigaAttivaOk>(),
            // "  Menu  "
            LegaCon<&F::CheckBox_oriz, P>([](F& f, const P&) { f.CheckBox_oriz.Checked = MenuOrizzontale(); },
                                          [](const F& f, P&) { ImpostaMenuOrizzontale(f.CheckBox_oriz.Checked); }),
            LegaCon<&F::CheckBox_vert, P>([](F& f, const P&) { f.CheckBox_vert.Checked = MenuVerticale(); },
                                          [](const F& f, P&) { ImpostaMenuVerticale(f.CheckBox_vert.Checked); }),
            Lega<&F::CheckBox_Fp, &P::FinestrePrincipaleOk>(),
            // The working folders, set together, then the cash register's.
            LegaCon<&F::Edit_DirServer, P>(
                [](F& f, const P&) {
                  // This row serves four edits, though it names only the first, because
                  // ImpostaCartelleLavoro takes the four folders in a single call. The other three
                  // have no row of their own in the table.
                  f.Edit_DirServer.Text = Cartelle.CartellaServer;
                  f.Edit_DirPnot.Text = Cartelle.CartellaPrimaNota;
                  f.Edit_DirPdf.Text = Cartelle.CartellaDocDigitali;
                  f.Edit_DirStPdf.Text = Cartelle.CartellaScambio;
                },
                [](const F& f, P&) {
                  ImpostaCartelleLavoro(f.Edit_DirServer.Text, f.Edit_DirPnot.Text, f.Edit_DirPdf.Text,
                                        f.Edit_DirStPdf.Text);
                })),
    Tabella(LegaMenu<0>(), LegaMenu<1>(), LegaMenu<2>(), LegaMenu<3>(), LegaMenu<4>(), LegaMenu<5>(),
            LegaCon<&F::Edit_cr, P>([](F& f, const P&) { f.Edit_cr.Text = Cartelle.CartellaRegCassa; },
                                    [](const F& f, P&) { Cartelle.CartellaRegCassa = TogliSpazi(f.Edit_cr.Text); })));

}  // namespace
}  // namespace qoDatSys

// Hands out the table itself, not a copy. It is constant data that lasts as long as the program,
// so the caller must not free it; n receives the number of rows.
const LegameControllo<TFormDatSys, RecParametriSys>* TFormDatSys::Legami(size_t& n) {
  n = qoDatSys::kLegami.size();
  return qoDatSys::kLegami.data();
}

// Brings every control in line with the settings in memory. It runs when the window opens and
// again after "Ripristina", so each step must bear repeating: the lists of accounts, for example,
// are emptied before they are loaded.
void TFormDatSys::RiempiControlli() {
  // While this flag is set, the handlers VisibilitaClick and CheckBox_prodClick do nothing.
  // Without it, ticking boxes from the stored values could ask the user to confirm switching off
  // the production module, and would refresh the window with only part of it filled.
  Riempimento = true;
  for (TComboBox* c : {&ComboBox1, &ComboBox_IVA}) {
    c->Clear();
    // The service may not be set, and then both lists stay empty. This has to come before the rows
    // of kLegami, which look for the stored accounts among the items.
    if (ServiziPrimaNota.CaricaComboConti) ServiziPrimaNota.CaricaComboConti(*c, false);
  }
  for (const auto& l : qoDatSys::kLegami) l.Riempi(*this, ParametriSys);
  for (int i = 0; i < kRigheArrotondamento; ++i) {
    // The user works on these copies and not on the live codes. ArrotondamentoClick changes only
    // CodiciArr, and CopiaControlli writes the codes back after OK, so closing with "Annulla"
    // loses nothing.
    CodiciArr[i] = *qoDatSys::CodiceArr(i);
    EditArr[i].Text = DescriviArrotondamento(CodiciArr[i]);
  }
  // Put in place of the layout's caption at every filling. ArrotondamentoClick passes the caption
  // on to the choice of format, so the same words appear there.
  LabelArr[7].Caption = "Importi in Lire";
  // This tick isn't a stored setting and starts off at each filling. While it is off,
  // SeguiCartellaServer may rewrite the other three folders whenever the data folder changes;
  // ticking it is what lets the user keep them apart.
  CheckBox_AltreDir.Checked = false;
  CheckBox_cart.Checked = false;
  // Edit14 has no row in kLegami, so OK doesn't store what is typed here. Only the button beside
  // it does, through BitBtn_NumPNClick.
  Edit14.Text = std::to_string(PrimaNota.NumProgrPNota);
  Riempimento = false;
  AggiornaDescrizioniCodici();
  AggiornaVisibilita();
}

// Writes the window back into the settings in memory; ApriDatiSistema calls it only after OK and
// then saves them. It notes some values first, to find out afterwards whether the holder's lines
// or the working folders have really changed and need more than the ordinary saving.
void TFormDatSys::CopiaControlli() {
  RecParametriSys& P = ParametriSys;
  // This must be a copy and not a reference: the rows below overwrite the original in place, and a
  // reference would then always compare equal.
  const auto intestatario = OpzioniComuni.DatiIntestatario;
  const std::string serverPrima = Cartelle.CartellaServer;
  const std::string pnotaPrima = Cartelle.CartellaPrimaNota;
  // A data folder typed by hand is followed as one chosen with "Seleziona": otherwise this station
  // would keep its cash journal apart from the other stations of the same data folder.
  if (TogliSpazi(Edit_DirServer.Text) != serverPrima) SeguiCartellaServer();
  // SeguiCartellaServer has to come before this loop, because it changes the edits of the other
  // folders, and the row that sets the working folders reads all four of them here.
  for (const auto& l : qoDatSys::kLegami) l.Copia(*this, P);
  // The format codes follow the rows on purpose: the percentage in Edit26 was written with the
  // format in force at the filling, and its row must read it back before a new percentage format
  // takes over.
  for (int i = 0; i < kRigheArrotondamento; ++i) *qoDatSys::CodiceArr(i) = CodiciArr[i];
  // The importi format also exists as a global of its own, outside the record, so it has to be
  // brought up to date whenever the record changes.
  FormatoImporti = P.FormatoImporti;

  // The holder's lines have their own file, which is written only if at least one line differs. A
  // failure brings a message and the rest of the method goes on.
  if (OpzioniComuni.DatiIntestatario != intestatario && !SalvaDatiIntestatario())
    MostraErrore("Nel salvataggio del file: " + PercorsoDatiIntestatario());
  // A new data folder makes the shared parameters be loaded again at once, while a change of the
  // prima nota folder alone only asks for a restart. The two cases exclude each other, so the user
  // sees the message once even if both folders changed.
  if (Cartelle.CartellaServer != serverPrima) {
    CaricaParametriSysMul();
    CaricaParametriMulti();
    MostraMessaggio("Uscire e rientrare nel programma per consentire il caricamento dei dati");
  } else if (Cartelle.CartellaPrimaNota != pnotaPrima) {
    MostraMessaggio("Uscire e rientrare nel programma per consentire il caricamento dei dati");
  }
  // The numbers that did not read were stored as 0.
  bool errore = false;
  // Reads the same texts a second time only to learn whether one was wrong, since the rows that
  // stored them couldn't say so. Nothing is stored here.
  qoDatSys::LeggiPercentuale(Edit26.Text, errore);
  // The loop must stop at the first error: LeggiReparto clears the flag on entry, and a good
  // department after a bad one would hide it.
  for (int r = 1; r <= 4 && !errore; ++r) qoDatSys::LeggiReparto(StringGrid_Reparti, r, errore);
  SegnalaDatiErrati(errore, "");
}

// ---------------------------------------------------------------------------------------------
// Enabling and visibility

void TFormDatSys::AggiornaAbilitazioni() {
  // "Modifica" unlocks the settings listed below, which are otherwise shown but can't be changed.
  // The tick isn't stored, and RiempiControlli doesn't touch it, so it stays as the user left it
  // after "Ripristina".
  const bool modifica = CheckBox_AttPar.Checked;
  // To protect another setting, add its control to this list. The two group boxes stand for
  // everything inside them, so their contents aren't named one by one.
  for (TControl* c : std::initializer_list<TControl*>{
           &CheckBox1, &CheckBox2, &CheckBox_prod, &CheckBox_Qimp, &CheckBox3, &CheckBox_db, &CheckBox_db_dupl,
           &CheckBox5, &CheckBox7, &CheckBox28, &CheckBox_TabPrz, &CheckBox_TabUnc, &CheckBox32, &CheckBox22,
           &GroupBox_Incassi, &CheckBox_iva, &GroupBox_Iva, &RadioGroup5, &Edit14, &BitBtn_NumPN})
    c->Enabled = modifica;
}

// Works out afresh what shows and what can be used, from the ticks in the window and from the
// network state, without relying on what was visible before. It can therefore be called after any
// change. It matters beyond appearance: the visibility of the last backup dates decides whether
// they are copied back.
void TFormDatSys::AggiornaVisibilita() {
  const bool rete = Rete.MultiUtenteOk;
  // A station of a network other than the first. It doesn't see the production module and the bill
  // of materials choices, which are left to the main station.
  const bool secondaria = rete && Rete.NumPostazione != 1;
  AggiornaAbilitazioni();
  CheckBox_TabUnc.Visible = CheckBox_TabPrz.Checked;
  CheckBox_prod.Visible = !secondaria;
  CheckBox_db.Visible = !secondaria;
  // Needs both conditions, since the choice to duplicate makes sense only where bills of materials
  // are handled. The row of this box in kLegami applies the same rule when it stores the tick.
  CheckBox_db_dupl.Visible = !secondaria && CheckBox_db.Checked;
  // Follows the tick in the window and not the stored option, so the button and CheckBox21 appear
  // as soon as the reserved commands are ticked, before OK.
  BitBtn_Ripristina.Visible = CheckBox10.Checked;
  CheckBox21.Visible = CheckBox10.Checked;
  CheckBox3.Visible = true;

  // This caption is also the title of the folder choice in BitBtn_SelServerClick, so both change
  // together.
  Label_DirServer.Caption = rete ? "Cartella Server" : "Cartella Dati";
  // Ticking the network is enough to open these two boxes, although the running program doesn't
  // work on a network yet. The user can so give the station its code and name in the same visit in
  // which the network is turned on.
  SpinEdit4.Enabled = rete || CheckBox_Rete.Checked;
  Edit10.Enabled = rete || CheckBox_Rete.Checked;
  Label_NumPost.Enabled = SpinEdit_NumPost.Enabled = CheckBox_Rete.Checked;
  // A network has at least two stations, so ticking it with the number still at 1 raises the
  // number to 2. This is the only value that the method changes; the rest is visibility, enabling,
  // captions and the picture.
  if (CheckBox_Rete.Checked && SpinEdit_NumPost.Value() < 2) SpinEdit_NumPost.Value = 2;
  const bool integrita = !rete || Rete.NumPostazione == 1;
  CheckBox25.Visible = Label_Ogni.Visible = SpinEdit10.Visible = Label_Giorni.Visible = integrita;
  Panel_AltreDir.Visible = CheckBox_AltreDir.Checked;
  Label_Utenti.Visible = rete;

  GroupBox_Salvare.Visible = GroupBox_Cartelle.Visible = CheckBox12.Checked;
  Label_Alle.Visible = SpinEdit3.Visible = Label_Minuti.Visible = SpinEdit5.Visible = CheckBox20.Checked;
  // Taken from the stored dates and not from the pickers, because a picker can't tell a missing
  // date from the one it happens to display.
  const int ultimi[3] = {UltSalva.SalvaUltimo1, UltSalva.SalvaUltimo2, UltSalva.SalvaUltimo3};
  bool qualcuna = false;
  for (int i = 0; i < 3; ++i) {
    const bool v = CheckBoxCart[i].Checked;
    qualcuna = qualcuna || v;
    EditCart[i].Visible = BitBtnSelCart[i].Visible = BitBtnDefCart[i].Visible = SpinEditCart[i].Visible = v;
    // Both conditions are needed: a folder in use that has never been saved has no date to show.
    // For example, a ticked folder with a stored value of 0 shows its path and interval but no
    // date line.
    LabelUltimo[i].Visible = DateUltimo[i].Visible = v && ultimi[i] > 100;
  }
  CheckBox_mm.Visible = CheckBoxCart[2].Checked;
  // The heading over the interval column shows if at least one of the three folders is ticked,
  // since without any there is no interval under it.
  Label_OgniQuanti.Visible = qualcuna;

  GroupBox_Incassi.Visible = CheckBox22.Checked;
  GroupBox_Iva.Visible = CheckBox_iva.Checked;

  GroupBox_StF.Visible = CheckBox29.Checked;
  StringGrid_Reparti.Visible = RadioButton2.Checked;
  const int modello = ComboBox2.ItemIndex;
  // The numbers are positions in the list of models given by the layout. With no model chosen the
  // index is -1, and neither group shows.
  RadioGroup_InizCom1.Visible = modello == 0 || modello == 1;
  Label_cr.Visible = Edit_cr.Visible = BitBtn_SelCr.Visible = CheckBox_00.Visible = modello == 2 || modello == 3;

  // Only the horizontal and vertical menus have a switch. The last two groups, for "Trasferisci",
  // aren't touched here and don't depend on these ticks.
  GroupBoxMenu[0].Visible = GroupBoxMenu[1].Visible = CheckBox_oriz.Checked;
  GroupBoxMenu[2].Visible = GroupBoxMenu[3].Visible = CheckBox_vert.Checked;
  AggiornaImmagineMenu();
}

void TFormDatSys::AggiornaImmagineMenu() {
  // The picture shows the combination of menus that is ticked: both give "menu-o-v.png", only the
  // horizontal one "menu-o.png", only the vertical one "menu-v.png" and none "menu.png".
  const bool o = CheckBox_oriz.Checked, v = CheckBox_vert.Checked;
  const char* nome = o && v ? "menu-o-v" : o ? "menu-o" : v ? "menu-v" : "menu";
  // A new picture is made at each call and given to the control only once it has loaded, so a
  // missing file can't leave a half-loaded one on show.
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

// Chooses the pages from the two flags that ApriDatiSistema sets. All the pages show with
// PagineComplete alone; both flags together leave only "Multiutenza"; neither flag leaves only
// "St. Fiscale". With SoloMultiutenza alone no page qualifies, and the second loop then changes
// nothing.
void TFormDatSys::MostraPagine() {
  const bool fiscale = !SoloMultiutenza;
  const bool multi = PagineComplete;
  const bool altre = PagineComplete && !SoloMultiutenza;
  for (int i = 0; i < PageControl1.PageCount(); ++i) {
    TTabSheet* p = PageControl1.Pages(i);
    p->TabVisible = p == &TabSheet_StF ? fiscale : p == &TabSheet_Multi ? multi : altre;
  }
  // The page that was active may just have been hidden, so the first visible one is opened. The
  // loop must stop there, or the last visible page would win.
  for (int i = 0; i < PageControl1.PageCount(); ++i)
    if (PageControl1.Pages(i)->TabVisible) {
      PageControl1.ActivePageIndex = i;
      break;
    }
}

// Refreshes the four descriptions together, whichever code changed, so callers need not say which
// one it was. A blank code has no description of its own: its label is emptied without looking
// anything up.
void TFormDatSys::AggiornaDescrizioniCodici() {
  const std::pair<TEdit*, TLabel*> codici[] = {{&EditPnInc, &Label_DesInc},
                                               {&EditPnPag, &Label_DesPag},
                                               {&Edit_IVAacq, &Label_DesIvaAcq},
                                               {&Edit_IVAven, &Label_DesIvaVen}};
  for (auto [e, l] : codici) l->Caption = TestoVuoto(e->Text) ? std::string() : LeggiDescrizioneCodice(e->Text);
}

// The index is the position of the page among the tabs, so this list must follow their order. Page
// 2 gives "utilita\dati_sistema\vari.html". The tenth page, "Menu", has no entry and, like the -1
// passed when no page is active, leads to the general page.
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
  // With "Riporta intero percorso" ticked the folder is kept whole, only without its trailing
  // slashes; otherwise it is shortened when it lies inside the program folder. A caller that
  // passes sempreRelativo gets the short form whatever the tick says.
  if (CheckBox_cart.Checked && !sempreRelativo) {
    std::string c = scelta;
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    return c;
  }
  return CartellaSceltaRelativa(scelta);
}

// Makes the other three folders follow the data folder. If ".Archivi" resolves to the folder
// Archivi under the program and holds a subfolder DocPdf, the digital documents become
// ".Archivi/DocPdf"; without that subfolder they get ".Archivi" itself. It changes only the edits:
// nothing is stored before OK.
void TFormDatSys::SeguiCartellaServer() {
  // With the other folders open to the user they are set by hand, and a new data folder must not
  // overwrite them.
  if (CheckBox_AltreDir.Checked) return;
  const std::string server = TogliSpazi(Edit_DirServer.Text);  // typed, it may carry blanks
  // The full path is needed only to look for the subfolders on disk. The edits receive the short
  // form, or the data folder as it was typed.
  const std::string risolta = IncludeTrailingPathDelimiter(RisolviCartella(server));
  Edit_DirPnot.Text = server;
  auto sotto = [&](const char* nome) {
    // Calls CartellaSceltaRelativa directly, so a subfolder found here is shortened even when the
    // user has asked for whole paths.
    return DirectoryExists(risolta + nome) ? CartellaSceltaRelativa(risolta + nome) : server;
  };
  Edit_DirPdf.Text = sotto("DocPdf");
  Edit_DirStPdf.Text = sotto("Pdf");
}

void TFormDatSys::BitBtn_SelServerClick(TObject*) {
  std::string scelta;
  ScegliCartella("", Label_DirServer.Caption, scelta);
  // An empty choice leaves all the folders as they were. This test must come before the edit is
  // written, or it would be blanked and the other folders would follow it.
  if (TestoVuoto(scelta)) return;
  Edit_DirServer.Text = CartellaRelativa(scelta, false);
  SeguiCartellaServer();
}

void TFormDatSys::BitBtn_DefServerClick(TObject*) {
  // The default is written in the short form too, and the other folders then follow it as after a
  // choice.
  Edit_DirServer.Text = ".Archivi";
  SeguiCartellaServer();
}

void TFormDatSys::BitBtn_SelAltraClick(TObject* Sender) {
  // The Tag is the row number given by AltraCartella, and it indexes both arrays below with no
  // check of its range. Their order must stay that of the rows: prima nota, digital documents,
  // exchange.
  const int n = static_cast<TControl*>(Sender)->Tag;
  TEdit* edit[] = {&Edit_DirPnot, &Edit_DirPdf, &Edit_DirStPdf};
  TLabel* etichetta[] = {&Label_DirPnot, &Label_DirPdf, &Label_DirStPdf};
  std::string scelta;
  ScegliCartella("", etichetta[n]->Caption, scelta);
  if (!TestoVuoto(scelta)) edit[n]->Text = CartellaRelativa(scelta, false);
}

// Sets one of the other folders from the data folder by the same rule as SeguiCartellaServer, but
// at the user's request and for that row alone. It is useful just when that method stands aside,
// with the other folders open.
void TFormDatSys::BitBtn_ServAltraClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  const std::string server = Edit_DirServer.Text;
  // The prima nota has no subfolder of its own and takes the data folder itself, so nothing has to
  // be looked for on disk.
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
  // CartellaSalva stored the folder's number, 0 to 2, in the Tag of both its buttons. Here it
  // picks the title of the choice and the edit that receives the answer.
  const int n = static_cast<TControl*>(Sender)->Tag;
  std::string scelta;
  ScegliCartella("", qoDatSys::kTitoliCartelleSalva[n], scelta);
  if (!TestoVuoto(scelta)) EditCart[n].Text = CartellaRelativa(scelta, false);
}

void TFormDatSys::BitBtn_DefCartClick(TObject* Sender) {
  const int n = static_cast<TControl*>(Sender)->Tag;
  // Changes only the text in the window; the folder in use is replaced when OK copies it.
  EditCart[n].Text = qoDatSys::kCartelleSalvaPredefinite[n];
}

void TFormDatSys::BitBtn_SelCrClick(TObject*) {
  std::string scelta;
  ScegliCartella("", Label_cr.Caption, scelta);
  if (!TestoVuoto(scelta)) Edit_cr.Text = CartellaRelativa(scelta, false);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TFormDatSys::BitBtn_OkClick(TObject*) {
  // Only records the answer and closes the window. The copying and saving are done by
  // ApriDatiSistema once ShowModal returns, and it looks at Confermato, not at the modal result.
  Confermato = true;
  ModalResult = mrOk;
}

// The reset acts on the settings in memory at once, not just on the window, and the controls are
// then filled from them. If the user leaves without OK, ApriDatiSistema loads the stored system
// parameters again, which takes the reset back.
void TFormDatSys::BitBtn_RipristinaClick(TObject*) {
  if (!ChiediSiNo("Confermi \"Ripristino\" parametri di default")) return;
  AzzeraParametriSys();
  RiempiControlli();
}

void TFormDatSys::BitBtn_HelpClick(TObject*) {
  TTabSheet* p = PageControl1.ActivePage;
  // With no active page the index becomes -1, which PaginaGuida turns into the general page.
  ApriGuida(PaginaGuida(p ? p->PageIndex() : -1));
}

void TFormDatSys::VisibilitaClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}

void TFormDatSys::CheckBox_prodClick(TObject*) {
  // Asks only when the module is being switched off, that is when the box becomes ticked. If the
  // answer is no, the box is cleared; should that raise another click, this same test ends it
  // without a second question.
  if (Riempimento || !CheckBox_prod.Checked) return;
  if (!ChiediSiNo("Confermi disattivazione modulo produzione")) CheckBox_prod.Checked = false;
}

void TFormDatSys::ArrotondamentoClick(TObject* Sender) {
  // The edit and the button of a row carry the same Tag, so either can be the sender. The range is
  // checked before the Tag is used as an index.
  const int i = static_cast<TControl*>(Sender)->Tag;
  if (i < 0 || i >= kRigheArrotondamento) return;
  CodiciArr[i] = ChiediArrotondamento(LabelArr[i].Caption, CodiciArr[i]);
  EditArr[i].Text = DescriviArrotondamento(CodiciArr[i]);
}

void TFormDatSys::BitBtn_NumPNClick(TObject*) {
  // This number is stored at once by its own button and doesn't wait for OK, so "Annulla" doesn't
  // take it back. Zero, a negative number or a text that gives no positive number changes nothing.
  const int n = LeggiInteroAvvisa(Edit14.Text);
  if (n <= 0) return;
  PrimaNota.NumProgrPNota = n;
  SaveNumProgrPNota(true);
}

void TFormDatSys::CodiceMovimentoExit(TObject* Sender) {
  // A blank must stay blank, as it means that the account's code is used, so only a code that was
  // really typed is put in its normal form.
  auto* e = static_cast<TEdit*>(Sender);
  if (!TestoVuoto(e->Text)) e->Text = FormattaCodiceMovimento(e->Text, true);
  AggiornaDescrizioniCodici();
}

void TFormDatSys::BitBtn_CodiceClick(TObject* Sender) {
  // The button tells both which edit receives the code and which account it belongs to: receipts
  // and payments go with ComboBox1, the two VAT codes with ComboBox_IVA. Any sender other than the
  // three tested is taken for the VAT sales button.
  TComboBox& combo = Sender == &BitBtn_CodInc || Sender == &BitBtn_CodPag ? ComboBox1 : ComboBox_IVA;
  TEdit* edit = Sender == &BitBtn_CodInc ? &EditPnInc
                : Sender == &BitBtn_CodPag ? &EditPnPag
                : Sender == &BitBtn_CodIvaAcq ? &Edit_IVAacq
                                              : &Edit_IVAven;
  // The choice of codes is a service that may not be set. The test comes first, so the active
  // account isn't changed for nothing.
  if (!ServiziPrimaNota.ScegliCodiceMovimento) {
    FunzioneNonDisponibile();
    return;
  }
  // The choice works on the active account, so the one in the list must be made active first. This
  // changes a state shared with the rest of the program, which ApriDatiSistema saves before the
  // window opens and restores after it closes.
  ImpostaContoAttivo(combo.Text);
  std::string codice, descrizione;
  if (!ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione)) return;
  edit->Text = codice;
  AggiornaDescrizioniCodici();
}

void TFormDatSys::ComboContoChange(TObject*) { AggiornaDescrizioniCodici(); }

void TFormDatSys::TabSheet_PnotShow(TObject*) { AggiornaDescrizioniCodici(); }

void TFormDatSys::PanelColoreClick(TObject* Sender) {
  auto* p = static_cast<TPanel*>(Sender);
  const TColor prima = p->Color;
  // The dialog opens on the current colour, except that a value up to 10 is replaced by 0. The
  // original is kept in prima, so leaving the dialog without a choice changes nothing.
  ColorDialog1.Color = prima <= 10 ? 0 : prima;
  // An exception from the dialog must not leave the click handler: the user gets a message and the
  // sample goes back to the colour it had.
  try {
    if (ColorDialog1.Execute()) p->Color = ColorDialog1.Color;
  } catch (const std::exception&) {
    MostraErrore("Colore selezionato errato");
    p->Color = prima;
  }
}

void TFormDatSys::BitBtn_ColoreClick(TObject*) {
  // Changes the two samples only. The record takes the colours when OK copies the controls, so
  // "Annulla" still keeps the old ones.
  Panel6.Color = 0xE8FFFF;
  Panel6f.Color = 0xFBEFE6;
}

// ---------------------------------------------------------------------------------------------
// Opening

bool ApriDatiSistema(bool soloMultiutenza, bool pagineComplete) {
  // Runs the whole visit: check of access, loading, filling, the modal window, then either copying
  // and saving or loading again. It returns true only after OK. Refused access ends it before
  // anything is loaded or changed.
  if (!ControllaAccesso(17, true, true)) return false;
  TFormDatSys f;
  TSaveContoAttivo conto;
  // The buttons that choose a movement code make another account active. The current one is set
  // aside here and put back at the end, after OK as after "Annulla".
  SalvaContoAttivo(conto);
  // The two flags must be set before MostraPagine, which reads them to decide the pages.
  f.SoloMultiutenza = soloMultiutenza;
  f.PagineComplete = pagineComplete;

  // The parameters are read again from their store, so the window starts from what is saved and
  // not from what this run may have changed in memory.
  CaricaParametriSys();
  CaricaParametriMulti();
  // On a network the prima nota number is read again as well, before RiempiControlli shows it in
  // Edit14.
  if (Rete.MultiUtenteOk) LoadNumProgrPNota(false);
  // Saves the state of the moment before the user touches it. After "Annulla"
  // CaricaParametriUltima reads it back, and without this step it would bring back an older state
  // and lose what had changed since the last saving.
  SalvaParametriUltima();

  f.RiempiControlli();
  f.CheckBox_Aiuto.Checked = UltStampe.MostraPannelloAiuto;
  f.Label_Origine.Caption = "Origine :   " + CartelleProgramma.CartellaProgramma;
  f.MostraPagine();
  // LeggiUtentiCollegati is asked once, before the window shows, so the list of users doesn't
  // change while it is open. Without a network the label is hidden and nothing is read.
  if (Rete.MultiUtenteOk) f.Label_Utenti.Caption = "Codici Utenti collegati: " + LeggiUtentiCollegati();
  f.ShowModal();

  if (f.Confermato) {
    // The controls must be copied into memory before the three savings below, which have only the
    // settings in memory to write.
    f.CopiaControlli();
    ControllaCampiImpegnato();
    SalvaParametriSys();
    SalvaParametriMulti();
    SalvaParametriUltima();
  } else {
    // Nothing was copied from the controls, but "Ripristina" may have reset the system parameters
    // in memory. Loading again puts back the stored ones.
    CaricaParametriUltima();
    CaricaParametriSys();
  }
  RipristinaContoAttivo(conto);
  return f.Confermato;
}
