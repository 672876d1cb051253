// The window "Parametri Archivio": the options of one master-data archive.
#include "shell/qoSysArc.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParUlt.h"
#include "archive/qoServLett.h"
#include "archive/qoglArch.h"
#include "archive/qoglRegMag.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoNonDisp.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Legami.h"
#include "shell/qoSysArcForm.h"

namespace qoSysArc {
namespace {

constexpr int kLarghezza = 640;
constexpr int kAltezza = 560;
constexpr int kColonnaLista = 280;  // left edge of the field lists and numbers of a row

// The list shows the stored field when it is one of the archive's, else its first item.
void SelezionaCampo(TComboBox& c, int campo, int arita) {
  // Field 3 of 10 selects index 2; field 12 of 10 falls back to index 0, which CampoScelto then
  // reads back as field 1. An empty list gets -1, read back as 0.
  c.ItemIndex = campo >= 1 && campo <= arita ? campo - 1 : (c.Items.Count() > 0 ? 0 : -1);
}

// The field number of the chosen item (items are in field order); 0 for an empty list.
int CampoScelto(const TComboBox& c) { return c.ItemIndex >= 0 ? c.ItemIndex + 1 : 0; }

// Default page names for an item archive, in the order of Edit_pg; Button4Click indexes them up to
// the size of that array, so the two lengths must agree.
const char* const kNomiPagineArticoli[5] = {"Prezzi di Vendita", "Costi di Acquisto", "Informazioni", "Quantità",
                                            "Vendita"};
// Has to be constexpr, because PaginaVisibile reads it while the constexpr table kControlli is
// being built.
constexpr const char* kPagineVisibili[5] = {"Scheda 1 visibile", "Scheda 2 visibile", "Scheda 3 visibile",
                                            "Scheda 4 visibile", "Scheda 5 visibile"};
// Holds four names for five pages: the name of the last page depends on the kind of archive, and
// Button4Click sets it.
const char* const kNomiPagineClienti[4] = {"Indirizzo", "Riferimenti", "Fatturato", "Pagamento"};

}  // namespace
}  // namespace qoSysArc


// The number in the text is for the reader; the code takes the field from the item's position, so
// a change of wording here does not affect what is stored.
std::string VoceListaCampo(const RecArchivio* archivio, int n) {
  return FormattaInteroZero(n) + "  " + LeggiNomeCampo(archivio, n);
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoSysArc {
namespace {

using F = TFormSysArc;

// A list of the archive's fields in the column of the lists.
template <auto M>
constexpr RigaControllo<M> Lista(int top, int nota) {
  // The drop-down style allows no free text, so the choice is an item of the list or none, which
  // is what CampoScelto relies on.
  return Ctrl<M>(nullptr, kColonnaLista, top, 300, 21).ConNota(nota).Con([](TComboBox& c) {
    c.Style = csDropDownList;
    c.DropDownCount = 16;
  });
}
// A number between its limits.
template <auto M, int Minimo, int Massimo>
constexpr RigaControllo<M> Numero(int left, int top, int nota) {
  // The limits are template arguments, so the lambda can use them without capturing anything.
  return Ctrl<M>(nullptr, left, top, 60, 21).ConNota(nota).Con([](TSpinEdit& s) {
    s.MinValue = Minimo;
    s.MaxValue = Massimo;
  });
}
// Callers place a label 4 pixels below the top of the list or number beside it, for example 56
// against 52, so that the two texts line up.
template <auto M>
constexpr RigaControllo<M> Etichetta(const char* caption, int left, int top, int width) {
  return Ctrl<M>(caption, left, top, width, 13);
}
template <auto M>
constexpr RigaControllo<M> Casella(const char* caption, int left, int top, int width, int nota = 0) {
  return Ctrl<M>(caption, left, top, width, 17).ConNota(nota);
}
// Wraps a box whose tick shows or hides other controls. A new box of that sort needs it too, or
// its dependent controls would stay as they were after a click.
template <auto M>
constexpr RigaControllo<M> Visibilita(RigaControllo<M> r) {
  return r.template Clic<&F::VisibilitaClick>();
}
// A page name and its visibility box in the group of the additional pages.
template <size_t I>
constexpr auto NomePagina() {
  // Name boxes stand 25 pixels apart, from 20 for the first to 120 for the fifth; the visibility
  // boxes use the same step, 2 pixels lower.
  return Ctrl<Elemento<&F::Edit_pg, I>{}>(nullptr, 12, 20 + 25 * static_cast<int>(I), 300, 21)
      .template Su<&F::GroupBox_pg>();
}
template <size_t I>
constexpr auto PaginaVisibile() {
  return Ctrl<Elemento<&F::CheckBox_pgN, I>{}>(kPagineVisibili[I], 324, 22 + 25 * static_cast<int>(I), 200, 17)
      .template Su<&F::GroupBox_pg>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormSysArc", .Caption = "Parametri Archivio", .Larghezza = kLarghezza,
                                 .Altezza = kAltezza, .Posizione = poScreenCenter};
// The note numbers follow the pages: from 101 for "Inserimento", from 201 for "Parametri" and from
// 301 for "Vari", with the round hundreds for the pages themselves. Keep a new control within the
// hundred of its page.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::Button_def2>("Ripristina", 296, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Ripristina tutti i parametri di default del programma")
        .Clic<&F::Button_def2Click>(),
    Casella<&F::CheckBox27>("Note di aiuto", 520, 12, 110),
    // The notes stand above the buttons.
    Ctrl<&F::Panel1n>().Con([](TPanel& p) { p.Top = kAltezza; }),
    Ctrl<&F::Panel_Aiuto>().Allinea(alBottom, 64).Con([](TPanel& p) {
      p.BevelOuter = bvLowered;
      // This gives 460 against the 560 of Panel1n, which puts the notes higher than the buttons.
      p.Top = kAltezza - 100;
    }),
    Ctrl<&F::Panel_AiutoSx>().Allinea(alLeft, 44).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Etichetta<&F::Label_Help>("Help", 8, 6, 30).Al<&TControl::OnDblClick, &F::Button_IngrClick>(),
    Ctrl<&F::Button_Ingr>("+", 8, 28, 28, 23).Suggerisce("Ingrandisci la nota").Clic<&F::Button_IngrClick>(),
    Ctrl<&F::RichEdit1>().Allinea(alClient).Con([](TRichEdit& r) {
      r.ReadOnly = true;
      r.Color = clInfoBk;
    }),

    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet1>("Inserimento").ConNota(100).Al<&TTabSheet::OnShow, &F::PaginaShow>(),
    Ctrl<&F::TabSheet2>("Parametri").ConNota(200).Al<&TTabSheet::OnShow, &F::PaginaShow>(),
    Ctrl<&F::TabSheet3>("Vari").ConNota(300).Al<&TTabSheet::OnShow, &F::PaginaShow>(),

    // ---- "Inserimento"
    Visibilita(Casella<&F::CheckBox1>("Controllare campo duplicato durante l'inserimento", 8, 10, 560, 101)),
    Visibilita(Casella<&F::CheckBox2>("Controllare campo duplicato a fine inserimento", 8, 30, 560, 102)),
    Etichetta<&F::Label1>("Campo da controllare se duplicato ", 24, 56, 250),
    Lista<&F::ComboBox1>(52, 103),
    Visibilita(Casella<&F::CheckBox3>("Proporre un codice numerico in modo automatico durante l'inserimento", 8, 84,
                                      560, 104)),
    Etichetta<&F::Label2>("Campo su cui proporre il codice numerico", 24, 108, 250),
    Lista<&F::ComboBox2>(104, 105),
    Etichetta<&F::Label3>("Lunghezza in caratteri del codice numerico", 24, 134, 250),
    Numero<&F::SpinEdit1, 0, 99>(kColonnaLista, 130, 106),
    Visibilita(Casella<&F::CheckBox9>("Proporre un codice a barre in modo automatico durante l'inserimento", 8, 162,
                                      560, 107)),
    Etichetta<&F::Label7>("Campo su cui proporre il codice numerico", 24, 186, 250),
    Lista<&F::ComboBox5>(182, 108),
    Etichetta<&F::Label8>("Progressivo codice a barre (8/13 cifre)", 24, 212, 250),
    Ctrl<&F::Edit1>(nullptr, kColonnaLista, 208, 130, 21).ConNota(109).Con([](TEdit& e) { e.MaxLength = 13; }),
    // The item boxes stand where the client boxes stand: only one set is ever shown.
    Casella<&F::CheckBox4>("Controllare la Partita IVA", 8, 242, 560, 110),
    Casella<&F::CheckBox5>("Controllare il Codice Fiscale", 8, 262, 560, 111).Condivide<&F::CheckBox4>(),
    Casella<&F::CheckBox6>("Introdurre CAP Provincia e Regione in modo automatico", 8, 282, 560, 112)
        .Condivide<&F::CheckBox4>(),
    Etichetta<&F::Label11>("N. codice artc. Fornitore da gestire", 8, 246, 250).Condivide<&F::CheckBox4>(),
    Numero<&F::SpinEdit4, 1, 100>(kColonnaLista, 242, 113)
        .Condivide<&F::CheckBox4>()
        .Al<&TSpinEdit::OnChange, &F::VisibilitaClick>(),
    Etichetta<&F::Label12>("passo fra i codici", 360, 246, 110).Condivide<&F::CheckBox4>(),
    Numero<&F::SpinEdit5, 1, 30>(480, 242, 114).Condivide<&F::CheckBox4>(),
    Etichetta<&F::Label13>("N. di campi descrizione utilizzati", 8, 272, 250).Condivide<&F::CheckBox4>(),
    Numero<&F::SpinEdit6, 0, 100>(kColonnaLista, 268, 115).Condivide<&F::CheckBox4>(),
    Etichetta<&F::Label16>("Numero magazzini", 8, 298, 250).Condivide<&F::CheckBox4>(),
    Numero<&F::SpinEdit7, 0, 100>(kColonnaLista, 294, 116).Condivide<&F::CheckBox4>(),

    // ---- "Parametri"
    Ctrl<&F::RadioGroup1>(" Tipo di ordinamento dell'archivio  ", 8, 8, 616, 64)
        .ConNota(201)
        .Con([](TRadioGroup& g) {
          // The position of an item is its meaning: AggiornaVisibilita takes index 1 as automatic
          // sorting, and the group is bound to TP_ORDINA_AUTO. Reordering the items would change
          // what stored options mean.
          g.Items.Add("nessuno");
          g.Items.Add("in modo automatico all'avvio del programma");
        })
        .Clic<&F::VisibilitaClick>(),
    Etichetta<&F::Label4>("Primo campo rispetto a cui ordinare:", 24, 84, 250),
    Lista<&F::ComboBox3>(80, 202),
    Etichetta<&F::Label5>("Eventuale secondo campo rispetto a cui ordinare:", 24, 110, 250),
    Lista<&F::ComboBox4>(106, 203),
    Casella<&F::CheckBox7>("Ordinamento crescente", 24, 134, 300, 204),
    Ctrl<&F::RadioGroup2>(" Visualizzare gli avvisi delle note ", 8, 162, 616, 64).ConNota(205).Con([](TRadioGroup& g) {
      // The group is bound to TpVisMessNote, so the order of these texts must stay as it is; a new
      // choice belongs at the end.
      for (const char* v : {"No", "Si visualizzando le note", "Si visualizzando un messaggio",
                            "Si confermando la lettura dell'avviso"})
        g.Items.Add(v);
      g.Columns = 2;
    }),
    Visibilita(Casella<&F::CheckBox_pg>("Visualizzare i campi su schede aggiuntive", 8, 240, 400, 206)),
    Ctrl<&F::Button4>("Default", 536, 236, 88, 23)
        .ConNota(206)
        .Suggerisce("Imposta i raggruppamenti di default")
        .Clic<&F::Button4Click>(),
    Ctrl<&F::GroupBox_pg>(" Nome delle schede aggiuntive ", 8, 262, 616, 150).ConNota(206),
    NomePagina<0>(), PaginaVisibile<0>(),
    NomePagina<1>(), PaginaVisibile<1>(),
    NomePagina<2>(), PaginaVisibile<2>(),
    NomePagina<3>(), PaginaVisibile<3>(),
    NomePagina<4>(), PaginaVisibile<4>(),

    // ---- "Vari": the left column
    Ctrl<&F::GroupBox_Ric>(" Ricerca ", 8, 8, 340, 142),
    Casella<&F::CheckBox8>("ordina in senso inverso", 8, 18, 320, 301),
    Etichetta<&F::Label6>("Mostra solo i primi o gli ultimi N. elementi", 8, 44, 250),
    Numero<&F::SpinEdit2, 0, 999999>(266, 40, 302).Con([](TSpinEdit& s) { s.Width = 66; }),
    Casella<&F::CheckBox_RicA1>("Nella \"Ricerca\" considerare solo le lettere e i numeri", 8, 68, 326, 303),
    Visibilita(Casella<&F::CheckBox10>("Ricerca Rapida", 8, 94, 110, 304)),
    Etichetta<&F::Label17>("caratteri ", 122, 96, 56),
    Ctrl<&F::Edit5>(nullptr, 180, 92, 110, 21).ConNota(305),
    Ctrl<&F::JvXPButton1>("...", 294, 91, 34, 23)
        .Suggerisce("Visualizza la tabella con la codifica dei caratteri per la ricerca rapida")
        .Clic<&F::JvXPButton1Click>(),
    Casella<&F::CheckBox12>("chiedi", 180, 118, 100, 306),
    Ctrl<&F::GroupBox_Et>(" Etichette ", 8, 156, 340, 50).ConNota(307),
    Ctrl<&F::StaticText1>(nullptr, 8, 22, 230, 13).Con([](TLabel& l) { l.AutoSize = false; }),
    Ctrl<&F::Button1>("Modifica", 246, 17, 86, 23).Clic<&F::Button1Click>(),
    Ctrl<&F::Button2>("Modifica Moduli", 8, 214, 164, 23).ConNota(308).Clic<&F::Button2Click>(),
    Ctrl<&F::Button3>("Modelli Lettere", 184, 214, 164, 23).ConNota(309).Clic<&F::Button3Click>(),
    // ---- "Vari": the right column
    Ctrl<&F::GroupBox_Arc>(" Archivio ", 360, 8, 264, 104),
    Etichetta<&F::Label9>("Nome visualizzato", 8, 22, 100),
    Ctrl<&F::Edit2>(nullptr, 112, 18, 144, 21).ConNota(310),
    Ctrl<&F::Edit3>(nullptr, 112, 44, 144, 21).ConNota(310).Con([](TEdit& e) {
      // The file name is shown but has no entry in kLegami, so nothing typed here could reach the
      // archive; the grey background tells the user so.
      e.ReadOnly = true;
      e.Color = clBtnFace;
    }),
    Etichetta<&F::Label15>("Nome Elementi", 8, 74, 100),
    Ctrl<&F::Edit4>(nullptr, 112, 70, 144, 21).ConNota(311),
    Ctrl<&F::GroupBox_Tipo>(" Archivio di tipo ... ", 360, 118, 264, 46).ConNota(312),
    Ctrl<&F::RadioButton1>("Articoli", 12, 20, 90, 17).Clic<&F::VisibilitaClick>(),
    Ctrl<&F::RadioButton2>("Clienti/Fornitori", 112, 20, 140, 17).Clic<&F::VisibilitaClick>(),
    // ---- "Vari": across the page
    Visibilita(Casella<&F::CheckBox_Scad>("Controllo campo scadenza", 8, 250, 200, 313)),
    Numero<&F::SpinEdit3, 0, 999>(212, 246, 313),
    Etichetta<&F::Label10>("gg prima", 278, 250, 80),
    Casella<&F::CheckBox11>("Gestire le foto degli elementi", 8, 274, 600, 315),
    Casella<&F::CheckBox_Colr>("Gestire il colore dello sfondo nell'anagrafica", 8, 294, 600, 316),
    Casella<&F::CheckBox_VsCm>("Visualizzare il commento nelle righe dell'anagrafica", 8, 314, 600, 317),
    Casella<&F::CheckBox_Email>("Segnalare l’assenza dell’indirizzo Email", 8, 334, 600, 318),
    Casella<&F::CheckBox_cart>("Gestire la cartella dell'elemento in un campo dell'anagrafica ", 8, 354, 600, 319),
};

}  // namespace
}  // namespace qoSysArc

// Leaves the form without an archive and without values. The caller must set Archivio, then call
// RiempiListeCampi and RiempiControlli, in that order, before showing it.
TFormSysArc::TFormSysArc() : TForm("TFormSysArc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  DisponiFinestra(*this, qoSysArc::kFinestra, qoSysArc::kControlli);
  for (size_t i = 0; i < Edit_pg.size(); ++i) {
    // The names count from 1 while the arrays count from 0, so Edit_pg[0] is called "Edit_pg1".
    Edit_pg[i].Name = "Edit_pg" + std::to_string(i + 1);
    CheckBox_pgN[i].Name = "CheckBox_pg" + std::to_string(i + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Filling and copying back

void TFormSysArc::RiempiListeCampi() {
  // The five lists get the same items in field order, so item 0 is field 1. This must run before
  // RiempiControlli, which selects among these items, and needs Archivio to be set.
  for (TComboBox* c : {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5}) {
    c->Items.Clear();
    for (int n = 1; n <= Archivio->Arita; ++n) c->Items.Add(VoceListaCampo(Archivio, n));
  }
}

namespace qoSysArc {
namespace {

using F = TFormSysArc;
using D = REC_DATILOC;

// A list of the archive's fields bound to a field number.
template <auto C, auto M>
constexpr LegameControllo<F, D> LegaCampo() {
  // The first function loads the list from the record and the second stores the choice back. The
  // load goes through the number of fields, so a stored number beyond it is never used as an
  // index.
  return LegaCon<C, D>([](F& f, const D& d) { SelezionaCampo(f.*C, d.*M, f.Archivio->Arita); },
                       [](const F& f, D& d) { d.*M = CampoScelto(f.*C); });
}
// The name and the visibility of the additional page i (1-based in the record).
template <size_t I>
constexpr LegameControllo<F, D> LegaNomePagina() {
  // The array index is zero-based and the record's is 1-based: page 0 of the window is
  // NomiPagInsAnag[1]. The binding is tied to the group box because the pages are array elements,
  // not members of their own.
  return LegaCon<&F::GroupBox_pg, D>([](F& f, const D& d) { f.Edit_pg[I].Text = d.NomiPagInsAnag[I + 1]; },
                                     [](const F& f, D& d) { d.NomiPagInsAnag[I + 1] = f.Edit_pg[I].Text; });
}
template <size_t I>
constexpr LegameControllo<F, D> LegaVisibilitaPagina() {
  return LegaCon<&F::GroupBox_pg, D>([](F& f, const D& d) { f.CheckBox_pgN[I].Checked = d.VisPagInsAnagOk[I + 1]; },
                                     [](const F& f, D& d) { d.VisPagInsAnagOk[I + 1] = f.CheckBox_pgN[I].Checked; });
}

// Every option the window edits, in the order of its pages.
constexpr LegameControllo<F, D> kLegami[] = {
    Lega<&F::CheckBox1, &D::ContrDuplInserOk>(),
    Lega<&F::CheckBox2, &D::ContrDuplFinalOk>(),
    LegaCampo<&F::ComboBox1, &D::CAMPO_EL_CONTR>(),
    Lega<&F::CheckBox3, &D::InserCodAutoOk>(),
    LegaCampo<&F::ComboBox2, &D::NUMC_CODICE_AUT>(),
    Lega<&F::SpinEdit1, &D::LUNG_CODICE_AUT>(),
    Lega<&F::CheckBox9, &D::InsCodBarAutoOk>(),
    LegaCampo<&F::ComboBox5, &D::NumCCodBarAuto>(),
    // A code that does not read as a number keeps the one stored (and is reported once).
    LegaCon<&F::Edit1, D>([](F& f, const D& d) { f.Edit1.Text = FormattaNumero(0, true, d.UltimoCodBar); },
                          [](const F& f, D& d) {
                            bool e = false;
                            // Spaces are removed before reading. The error flag is local to this
                            // field and is then added to NumeroErrato, so an earlier error would
                            // not be wiped out by a good code here.
                            const double codice = LeggiNumero(TogliSpazi(f.Edit1.Text), 0, e);
                            if (!e) d.UltimoCodBar = codice;
                            f.NumeroErrato = f.NumeroErrato || e;
                          }),
    Lega<&F::CheckBox4, &D::ControllarePivaOk>(),
    Lega<&F::CheckBox5, &D::ControllareCFisOk>(),
    Lega<&F::CheckBox6, &D::AggiornareCapOk>(),
    Lega<&F::SpinEdit4, &D::NumCodFornit>(),
    Lega<&F::SpinEdit5, &D::PasCodFornit>(),
    Lega<&F::SpinEdit6, &D::NumDescrDoc>(),
    Lega<&F::SpinEdit7, &D::NumMagazzini>(),

    Lega<&F::RadioGroup1, &D::TP_ORDINA_AUTO>(),
    LegaCampo<&F::ComboBox3, &D::N1CAMPO_ORDINA>(),
    LegaCampo<&F::ComboBox4, &D::N2CAMPO_ORDINA>(),
    Lega<&F::CheckBox7, &D::ORDINA_CRESCENTE_OK>(),
    Lega<&F::RadioGroup2, &D::TpVisMessNote>(),
    Lega<&F::CheckBox_pg, &D::GestNomiPagInsAnagOk>(),
    LegaNomePagina<0>(), LegaNomePagina<1>(), LegaNomePagina<2>(), LegaNomePagina<3>(), LegaNomePagina<4>(),
    LegaVisibilitaPagina<0>(), LegaVisibilitaPagina<1>(), LegaVisibilitaPagina<2>(), LegaVisibilitaPagina<3>(),
    LegaVisibilitaPagina<4>(),

    Lega<&F::CheckBox8, &D::RicercaInversaOk>(),
    Lega<&F::SpinEdit2, &D::NumElemRicerca>(),
    // The label layout is chosen in its own window: shown here only.
    LegaCon<&F::StaticText1, D>([](F& f, const D& d) { f.StaticText1.Caption = d.NomeFEtichette; },
                                [](const F&, D&) {}),
    Lega<&F::CheckBox_Scad, &D::GestScadenzaOk>(),
    Lega<&F::SpinEdit3, &D::ggAvvisoScadenza>(),
    Lega<&F::CheckBox11, &D::GestFotoOk>(),
    Lega<&F::CheckBox_Colr, &D::GestColoreOk>(),
    Lega<&F::CheckBox_VsCm, &D::VisCommTabAnaOk>(),
    Lega<&F::Edit2, &D::NomeFArchivio7>(),
    Lega<&F::Edit4, &D::NomeElementoArchivio7>(),
    Lega<&F::CheckBox_cart, &D::GestCartInCampoOk>(),
    // The two kinds are one choice.
    LegaCon<&F::RadioButton1, D>(
        [](F& f, const D& d) {
          // Both buttons are set from the one flag, so exactly one of them is ticked after
          // loading; storing needs to look at the first button only.
          f.RadioButton1.Checked = d.TipoArchArticoliOk;
          f.RadioButton2.Checked = !d.TipoArchArticoliOk;
        },
        [](const F& f, D& d) { d.TipoArchArticoliOk = f.RadioButton1.Checked; }),
    Lega<&F::CheckBox_RicA1, &D::RicSoloLettNumAttOk>(),
    Lega<&F::CheckBox10, &D::GestireRicercaRapidaOk>(),
    LegaCon<&F::Edit5, D>([](F& f, const D& d) { f.Edit5.Text = d.StrRicercaRapida; },
                          [](const F& f, D& d) { d.StrRicercaRapida = TogliSpazi(f.Edit5.Text); }),
    Lega<&F::CheckBox12, &D::ChiediTabRicRapidaOk>(),
    Lega<&F::CheckBox_Email, &D::SegnErrIndEmailOk>(),
};

}  // namespace
}  // namespace qoSysArc

// Gives the table to code outside this file, where its length can't be seen; n receives the number
// of entries.
const LegameControllo<TFormSysArc, REC_DATILOC>* TFormSysArc::Legami(size_t& n) {
  n = std::size(qoSysArc::kLegami);
  return qoSysArc::kLegami;
}

// Loads the window from the archive's record and can be repeated, as "Ripristina" does. While
// Riempimento is true, VisibilitaClick ignores the events that setting controls may raise, so
// visibility is not worked out from half-filled controls; one call at the end does it.
void TFormSysArc::RiempiControlli() {
  Riempimento = true;
  RiempiDaLegami(*this, Archivio->DAT, qoSysArc::kLegami);
  // The archive's file name is not an option: shown read only.
  Edit3.Text = Archivio->NOME_ARCH7;
  Riempimento = false;
  AggiornaVisibilita();
}

// The reverse of RiempiControlli: writes the controls straight into the archive's record in
// memory. Saving to disk is left to ApriParametriArchivio.
void TFormSysArc::CopiaControlli() {
  // Cleared before the copy, because the bar code binding can only turn it on; a flag left from an
  // earlier copy would be reported again.
  NumeroErrato = false;
  CopiaDaLegami(*this, Archivio->DAT, qoSysArc::kLegami);
  // Comes after the copy, since the quick search options in the record may have just changed.
  AggiornaRicercaRapida(Archivio);
  SegnalaDatiErrati(NumeroErrato, "");
}

// Works everything out afresh from the present state of the controls and the archive, so it can be
// called at any time and in any number. It changes visibility only: a hidden control keeps its
// value.
void TFormSysArc::AggiornaVisibilita() {
  // Either of the two checks needs the field to compare, so one tick is enough to show the list.
  const bool duplicati = CheckBox1.Checked || CheckBox2.Checked;
  Label1.Visible = ComboBox1.Visible = duplicati;
  Label2.Visible = ComboBox2.Visible = Label3.Visible = SpinEdit1.Visible = CheckBox3.Checked;
  Label7.Visible = ComboBox5.Visible = Label8.Visible = Edit1.Visible = CheckBox9.Checked;
  // Chooses between the two sets of controls that share the same place on the first page; each
  // control of one set must be hidden when the other is shown, or they would overlap.
  const bool articoli = TipoArticoli();
  CheckBox4.Visible = CheckBox5.Visible = CheckBox6.Visible = !articoli;
  Label11.Visible = SpinEdit4.Visible = articoli;
  // A step between codes has a meaning from two codes up: with 1 the step is hidden, with 2 it
  // appears. That is why a change of SpinEdit4 also runs VisibilitaClick.
  Label12.Visible = SpinEdit5.Visible = articoli && SpinEdit4.Value > 1;
  Label13.Visible = SpinEdit6.Visible = Label16.Visible = SpinEdit7.Visible = articoli;

  const bool ordina = RadioGroup1.ItemIndex == 1;
  Label4.Visible = ComboBox3.Visible = Label5.Visible = ComboBox4.Visible = CheckBox7.Visible = ordina;
  GroupBox_pg.Visible = CheckBox_pg.Checked;

  Label10.Visible = SpinEdit3.Visible = CheckBox_Scad.Checked;
  // Archivio is tested here and below, so this can run on a form that has no archive yet; the
  // controls that depend on it are then hidden.
  CheckBox_cart.Visible = Archivio && EsisteCampoDef(Archivio, Archivio->DAT.NcPrcCrt);
  // The user can choose the kind just for an APersonale78 archive; for the others the choice is
  // not offered.
  GroupBox_Tipo.Visible = Archivio && Archivio->TipoArc7 == APersonale78;
  CheckBox10.Visible = Archivio && Archivio->DAT.EsisteCampoRicercaRapidaOk;
  // Uses the visibility set on the line before, so the order matters: a box that is ticked but
  // hidden must not bring up the quick search controls.
  const bool rapida = CheckBox10.Visible && CheckBox10.Checked;
  Label17.Visible = Edit5.Visible = JvXPButton1.Visible = CheckBox12.Visible = rapida;
}

void TFormSysArc::ScegliPaginaGuida(const TTabSheet* pagina) {
  // The hundreds of the page's Tag select the guide: 100 gives 1, 200 gives 2, and 300 gives 3,
  // which falls to the default. No page gives 0 and ends there as well.
  switch (pagina ? pagina->Tag / 100 : 0) {
    case 1:
      // The first page shows different controls for each kind of archive, so it has a guide page
      // for each; without an archive, the one for clients is taken.
      switch (Archivio ? Archivio->TipoArc7 : AClienti7) {
        case AArticoli78: PaginaGuida = "utilita\\parametri\\arch_art_inserimento.html"; break;
        case AFornitori7: PaginaGuida = "utilita\\parametri\\arch_for_inserimento.html"; break;
        case APersonale78: PaginaGuida = "utilita\\parametri\\arch_pers_inserimento.html"; break;
        default: PaginaGuida = "utilita\\parametri\\arch_cli_inserimento.html";
      }
      break;
    case 2: PaginaGuida = "utilita\\parametri\\arch_ordinamento.html"; break;
    default: PaginaGuida = "utilita\\parametri\\arch_vari.html";
  }
}

// ---------------------------------------------------------------------------------------------
// Events

void TFormSysArc::PaginaShow(TObject* Sender) {
  // The cast gives null when the sender is not a page; the guide then falls back to its default
  // and the note on show is left alone.
  auto* pagina = dynamic_cast<TTabSheet*>(static_cast<TComponent*>(Sender));
  ScegliPaginaGuida(pagina);
  if (pagina) NoteAiuto.CaricaNota(static_cast<int>(pagina->Tag));
}

void TFormSysArc::VisibilitaClick(TObject*) {
  // Clicks raised while RiempiControlli is running are skipped; it calls AggiornaVisibilita itself
  // when it has finished.
  if (!Riempimento) AggiornaVisibilita();
}

// Checks the input and marks the window as confirmed, but copies nothing: ApriParametriArchivio
// does that after ShowModal returns. When the check fails, Confermato stays false and no option
// changes.
void TFormSysArc::BitBtn_OkClick(TObject*) {
  // The stock of warehouse n goes into the n-th field after "Quantità Attuale": fields that hold
  // something else would be overwritten by every posting.
  if (SpinEdit7.Visible && SpinEdit7.Value > 1) {
    const std::vector<int> errati = CampiMagazzinoNonQuantita(Archivio, SpinEdit7.Value, 22);
    if (!errati.empty()) {
      const std::string n = std::to_string(SpinEdit7.Value);
      MostraErrore("\"Numero magazzini\" " + n + " non accettato: le quantità dei magazzini vanno nei " + n +
                   " campi che seguono \"Quantità Attuale\", e " + NomiCampiMagazzino(Archivio, errati, 22) +
                   (errati.size() == 1 ? " non è una quantità numerica" : " non sono quantità numeriche") +
                   ". Inserire prima i campi dei magazzini nella struttura dell'archivio articoli.");
      // The number of warehouses is on the first page, and the user may have pressed "OK" from
      // another one.
      PageControl1.ActivePage = &TabSheet1;
      return;
    }
  }
  // ApriParametriArchivio looks at this flag and not at ModalResult, so it must be set on the path
  // that accepts the options.
  Confermato = true;
  ModalResult = mrOk;
}

// Opens the page that ScegliPaginaGuida chose last, so the guide follows the tab on show.
void TFormSysArc::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaGuida); }

void TFormSysArc::Button_def2Click(TObject*) {
  if (!ChiediSiNo("Confermi \"Ripristino\" parametri di default")) return;
  // Only the window takes the defaults: "Annulla" puts the options back as they were.
  AzzeraDatiArchMulti(Archivio);
  // The defaults were written into the archive's record, so the controls must be loaded again;
  // otherwise "OK" would copy the old values back over them.
  RiempiControlli();
}

void TFormSysArc::Button_IngrClick(TObject*) {
  MostraNotaAiuto();
  // The enlarged note may have been edited: shown again afresh.
  const int n = NotaAiuto.PaginaNotaAiuto;
  // The number is saved first, because this line overwrites it. No page has the number -1, so the
  // note asked for next differs from the one recorded as shown.
  NotaAiuto.PaginaNotaAiuto = -1;
  NoteAiuto.CaricaNota(n);
}

void TFormSysArc::Button1Click(TObject*) {
  // The printing service is a slot that may be empty; calling it without this test would fail.
  if (!ServiziStampaDoc.ApriStampaEtichette) {
    FunzioneNonDisponibile();
    return;
  }
  // The layout only: no printing, no search.
  ServiziStampaDoc.ApriStampaEtichette(Archivio, 0, 0, 0, 0);
  // The label editor may have changed the name in the record, and the binding loads it only when
  // the window is filled. "Annulla" takes this change back too, since it restores the whole
  // record.
  StaticText1.Caption = Archivio->DAT.NomeFEtichette;
}

void TFormSysArc::Button2Click(TObject*) {
  if (!ServiziStampaDoc.ApriStampaModulo) {
    FunzioneNonDisponibile();
    return;
  }
  // The modules open for editing, without a search.
  ServiziStampaDoc.ApriStampaModulo(Archivio, 0, 0);
}

void TFormSysArc::Button3Click(TObject*) {
  // ApriScriviLettere is itself a slot that can be empty, like the printing services above.
  if (!ApriScriviLettere) {
    FunzioneNonDisponibile();
    return;
  }
  ApriScriviLettere(Archivio, false, false, false, false);
}

// Changes the controls alone: the names and ticks reach the record through the bindings if the
// user confirms.
void TFormSysArc::Button4Click(TObject*) {
  if (TipoArticoli()) {
    for (size_t i = 0; i < Edit_pg.size(); ++i) Edit_pg[i].Text = qoSysArc::kNomiPagineArticoli[i];
  } else {
    // Stops at 4, the length of kNomiPagineClienti; the fifth name is set on its own, "Acquisti"
    // for suppliers and "Vendita" for the others.
    for (size_t i = 0; i < 4; ++i) Edit_pg[i].Text = qoSysArc::kNomiPagineClienti[i];
    Edit_pg[4].Text = Archivio->TipoArc7 == AFornitori7 ? "Acquisti" : "Vendita";
  }
  // The defaults make all the additional pages visible, including those the user had hidden.
  for (TCheckBox& c : CheckBox_pgN) c.Checked = true;
}

void TFormSysArc::JvXPButton1Click(TObject*) {
  std::string valore;
  // The text now in the box is passed in and the result comes back in a separate string; spaces
  // are removed later, when the binding stores it.
  ScegliFiltroRicercaRapida(Edit5.Text, valore);
  Edit5.Text = valore;
}

// ---------------------------------------------------------------------------------------------
// Opening

void ApriParametriArchivio(RecArchivio* archivio) {
  if (!archivio) return;
  // The archives of this kind must be loaded before their options are shown; when that or the
  // access check fails, no window opens and nothing has changed.
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(17, true, true)) return;
  // Only "OK" changes the options: whatever the window did ("Ripristina") is undone otherwise.
  const REC_DATILOC prima = archivio->DAT;
  // The order of the next calls matters: the lists need the archive, and the values need the lists
  // to select from. The form is local and lives to the end, so its controls can still be read
  // after it closes.
  TFormSysArc f;
  f.Archivio = archivio;
  f.RiempiListeCampi();
  f.Caption = "Parametri Archivio " + TrovaNomeTipo(archivio->TipoArc7);
  f.RiempiControlli();
  f.NoteAiuto.Collega(f, f.Name, f.RichEdit1, f.Panel_Aiuto, f.CheckBox27, UltStampe.MostraPannelloAiuto);
  f.NoteAiuto.ImpostaSuggerimenti(
      {&f.RadioGroup1, &f.RadioGroup2, &f.ComboBox1, &f.ComboBox2, &f.ComboBox3, &f.ComboBox4, &f.ComboBox5});
  f.PageControl1.ActivePage = &f.TabSheet3;
  // Set here as well as in PaginaShow, so that "Help" has a page for the starting tab even before
  // a page event arrives.
  f.ScegliPaginaGuida(&f.TabSheet3);
  f.ShowModal();
  if (!f.Confermato) {
    // Restores the whole record, which covers "Ripristina" and a label layout chosen in the
    // meantime; nothing is saved.
    archivio->DAT = prima;
    return;
  }
  // Must come before the save, which would otherwise write the record without the user's changes.
  f.CopiaControlli();
  SalvaDatiArchivio(archivio);
}
