// The edit of one warehouse journal registration (see qoPnMmod.h).
#include "warehouse/qoPnMmod.h"

#include <algorithm>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMFiltri.h"
#include "warehouse/qoPnMmodForm.h"

namespace qoPnMmod {
namespace {

using F = TFormPnMmod;
constexpr DatiFinestra kFinestra{.Nome = "FormPnMmod", .Caption = "Modifica Dati Prima Nota Magazzino",
                                 .Larghezza = 760, .Altezza = 420, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
// The four figure edits (Edit3, Edit5, Edit6, Edit7) share Edit3Exit and NumeroChange, which tell
// them apart by Sender. A new figure edit needs both events here and a row in kNumeri, or it is
// neither reformatted nor read back at the save.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" N. ", 8, 6, 744, 360),
    Ctrl<&F::RadioGroup1>(" Tipo movimento ... ", 8, 18, 300, 190),
    Ctrl<&F::Label_Data>("Data", 320, 20, 100, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 320, 36, 110, 21),
    Ctrl<&F::Label1>("Codice", 440, 20, 140, 16),
    Ctrl<&F::Edit1>("", 440, 36, 140, 21),
    Ctrl<&F::Label4>("U.M.", 590, 20, 40, 16),
    Ctrl<&F::Edit4>("", 590, 36, 40, 21),
    Ctrl<&F::Label2>("Descrizione", 320, 62, 410, 16),
    Ctrl<&F::Edit2>("", 320, 78, 410, 21),
    Ctrl<&F::Label3>("Quantità", 320, 104, 100, 16),
    Ctrl<&F::Edit3>("", 320, 120, 100, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label5>("Importo", 424, 104, 100, 16),
    Ctrl<&F::Edit5>("", 424, 120, 100, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label6>("Costo", 528, 104, 100, 16),
    Ctrl<&F::Edit6>("", 528, 120, 100, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label7>("Sconto", 632, 104, 98, 16),
    Ctrl<&F::Edit7>("", 632, 120, 98, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label8>("N. documento", 320, 146, 100, 16),
    Ctrl<&F::Edit8>("", 320, 162, 100, 21),
    Ctrl<&F::Label12>("Nuovo", 424, 146, 40, 16),
    Ctrl<&F::Edit12>("", 424, 162, 40, 21),
    Ctrl<&F::Label9>("Ragione Sociale o descrizione del movimento", 8, 214, 300, 16),
    Ctrl<&F::Edit9>("", 8, 230, 300, 21),
    Ctrl<&F::Label14>("Città", 320, 214, 180, 16),
    Ctrl<&F::Edit14>("", 320, 230, 180, 21),
    Ctrl<&F::Label10>("Prov", 504, 214, 40, 16),
    Ctrl<&F::Edit10>("", 504, 230, 40, 21),
    Ctrl<&F::Label11>("Cap", 548, 214, 60, 16),
    Ctrl<&F::Edit11>("", 548, 230, 60, 21),
    Ctrl<&F::Label13>("Zona", 612, 214, 60, 16),
    Ctrl<&F::Edit13>("", 612, 230, 60, 21),
    Ctrl<&F::Label_p0>("", 8, 260, 176, 16),
    Ctrl<&F::ComboBox_p0>(nullptr, 8, 276, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_p1>("", 190, 260, 176, 16),
    Ctrl<&F::ComboBox_p1>(nullptr, 190, 276, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_p2>("", 372, 260, 176, 16),
    Ctrl<&F::ComboBox_p2>(nullptr, 372, 276, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_p3>("", 554, 260, 176, 16),
    Ctrl<&F::ComboBox_p3>(nullptr, 554, 276, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_c1>("", 8, 306, 176, 16),
    Ctrl<&F::ComboBox_c1>(nullptr, 8, 322, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_c2>("", 190, 306, 176, 16),
    Ctrl<&F::ComboBox_c2>(nullptr, 190, 322, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_c3>("", 372, 306, 176, 16),
    Ctrl<&F::ComboBox_c3>(nullptr, 372, 322, 176, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::JvXPButton1>("Cancella la Registrazione", 8, 8, 180, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Cancella la presente Registrazione di Prima Nota")
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn3>("Help", 480, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 568, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn1>("Aggiorna", 656, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
};

// The position in this list is the kind stored in TipoMov: the load sets ItemIndex from it and the
// save writes ItemIndex back. Moving an entry would change the meaning of records already written.
constexpr const char* kTipi[] = {"Carico con fattura differita (0)",  "Carico con fattura immediata (1)",
                                 "Carico manuale (2)",                "Vendita con fattura differita (3)",
                                 "Vendita con fattura immediata (4)", "Vendita al dettaglio (5)",
                                 "Carico da produzione (6)",          "Scarico per produzione (7)"};

// The lists of the item categories (kinds 6, 3, 4, 5) and of the recipient's (0, 1, 2), with the
// movement's field of each.
struct ListaCategoria {
  // Pointers to members, so one row serves the loops that fill a list, select its entry and read
  // it back.
  TComboBox F::*Lista;
  TLabel F::*Titolo;
  int Tipo;
  int32_t RecMovMag::*Campo;
};
constexpr ListaCategoria kCategorie[] = {
    {&F::ComboBox_p0, &F::Label_p0, 6, &RecMovMag::CodProd0}, {&F::ComboBox_p1, &F::Label_p1, 3, &RecMovMag::CodProd1},
    {&F::ComboBox_p2, &F::Label_p2, 4, &RecMovMag::CodProd2}, {&F::ComboBox_p3, &F::Label_p3, 5, &RecMovMag::CodProd3},
    {&F::ComboBox_c1, &F::Label_c1, 0, &RecMovMag::CodCli1},  {&F::ComboBox_c2, &F::Label_c2, 1, &RecMovMag::CodCli2},
    {&F::ComboBox_c3, &F::Label_c3, 2, &RecMovMag::CodCli3},
};

// The number fields with their format codes.
struct CampoNumero {
  TEdit F::*Testo;
  double RecMovMag::*Valore;
  // A function and not a value: the format is looked up each time it is used, so a row follows
  // ParametriSys and OpzioniComuni as they are at that moment, not as they were when the table was
  // built.
  int (*Codice)();
};
const CampoNumero kNumeri[] = {
    {&F::Edit3, &RecMovMag::Qta, [] { return ParametriSys.FormatoQuantita; }},
    {&F::Edit5, &RecMovMag::Importo, [] { return ParametriSys.FormatoPrezzi; }},
    {&F::Edit6, &RecMovMag::Costo, [] { return ParametriSys.FormatoCosti; }},
    {&F::Edit7, &RecMovMag::Sconto, [] { return OpzioniComuni.FormatoPercentuali; }},
};

}  // namespace
}  // namespace qoPnMmod

// The kinds are added to RadioGroup1 here because CaricaMovimentoModifica limits ItemIndex by the
// number of items: with an empty group the limit would be -1 and no kind would be selected.
TFormPnMmod::TFormPnMmod() : TForm("TFormPnMmod") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Simboli = false});
  DisponiFinestra(*this, qoPnMmod::kFinestra, qoPnMmod::kControlli);
  for (const char* t : qoPnMmod::kTipi) RadioGroup1.Items.Add(t);
}

// The window closes only when the save succeeded; on a bad figure or a refused rewrite ModalResult
// stays untouched and the user can correct the edits. Cambiato is what ApriModificaMovimentoMag
// hands back to its caller.
void TFormPnMmod::BitBtn1Click(TObject*) {
  if (!SalvaMovimentoModifica(*this)) return;
  Cambiato = true;
  ModalResult = mrOk;
}

void TFormPnMmod::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormPnMmod::BitBtn3Click(TObject*) { ApriGuida("magazzino/modifica_dati_pnota_mag.html"); }

void TFormPnMmod::JvXPButton1Click(TObject*) {
  if (!CancellaMovimentoModifica(*this)) return;
  Cambiato = true;
  ModalResult = mrOk;
}

void TFormPnMmod::NumeroChange(TObject* Sender) { Digitati.insert(Sender); }

// Checks the figure on leaving its edit, with the format of the row whose edit is the Sender.
// LeggiNumero is called just for its error flag: a text that does not read is left as typed, after
// the message, while a good or empty one is rewritten in the field's format.
void TFormPnMmod::Edit3Exit(TObject* Sender) {
  for (const qoPnMmod::CampoNumero& c : qoPnMmod::kNumeri) {
    TEdit& e = this->*c.Testo;
    if (Sender != &e) continue;
    bool errore = false;
    const std::string t = TogliSpazi(e.Text);
    if (!t.empty()) LeggiNumero(t, c.Codice(), errore);
    if (errore)
      MostraErrore("dati numerici errati");
    else
      e.Text = RiformattaNumero(e.Text, c.Codice(), true);
  }
}

// Categories come before the movement, since CaricaMovimentoModifica selects entries in lists that
// CaricaCategorieModifica has filled. The result is false when access is refused and when the user
// leaves without writing.
bool ApriModificaMovimentoMag(int32_t numero, int anno) {
  if (!ControllaAccesso(12, true, true)) return false;
  TFormPnMmod f;
  f.Numero = numero;
  f.Anno = anno;
  CaricaCategorieModifica(f);
  CaricaMovimentoModifica(f);
  f.ShowModal();
  return f.Cambiato;
}

void CaricaCategorieModifica(TFormPnMmod& f) {
  if (Categorie.VersioneCategorie == 0) CaricaCategorie(true);
  for (const qoPnMmod::ListaCategoria& c : qoPnMmod::kCategorie) {
    RiempiListaCategorie(f.*c.Lista, c.Tipo);
    (f.*c.Titolo).Caption = LeggiTitoloCategoria(c.Tipo);
  }
}

void CaricaMovimentoModifica(TFormPnMmod& f) {
  RecMovMag& m = f.Mov;
  // Starts from a blank record, so a year file that does not open or a number past its end still
  // gives defined values to show.
  AzzeraMovimentoMag(m);
  if (ApriPnotaMag(f.Anno, true, false)) {
    try {
      // Valid numbers lie below the record count: with 100 records, 99 is read and 100 leaves the
      // blank record.
      if (f.Numero < ContaRecordPnotaMag()) LeggiMovimentoMag(f.Numero, m);
    } catch (const EInOutError& e) {
      // A read that failed midway may have filled part of m, so it is blanked again; the file is
      // still closed below.
      AzzeraMovimentoMag(m);
      ScriviLogDebug("CaricaMovimentoModifica", e.ErrorCode);
    }
    ChiudiPnot(f.Anno);
  }
  f.GroupBox1.Caption = " N. " + std::to_string(f.Numero) + " ";
  // Kinds above the last button select the last one: with eight buttons a stored 9 gives index 7.
  f.RadioGroup1.ItemIndex = std::min<int>(m.TipoMov, f.RadioGroup1.Items.Count() - 1);
  TDateTime d = EncodeDate(m.Anno, m.Mese, m.Giorno);
  if (d == 0) d = EncodeDate(2001, 1, 1);
  f.DateTimePicker1.Date = d;
  f.Edit1.Text = m.CodArt;
  f.Edit2.Text = m.DescrArt;
  for (const qoPnMmod::CampoNumero& c : qoPnMmod::kNumeri)
    (f.*c.Testo).Text = FormattaNumero(c.Codice(), true, m.*c.Valore);
  f.Edit4.Text = m.UnMis;
  f.Edit8.Text = m.NumDoc;
  f.Edit9.Text = m.Nominativo;
  f.Edit10.Text = m.Prov;
  f.Edit11.Text = m.Cap;
  f.Edit12.Text = m.NuovoCli ? "S" : "N";
  f.Edit13.Text = m.Zona;
  f.Edit14.Text = m.Citta;
  for (const qoPnMmod::ListaCategoria& c : qoPnMmod::kCategorie) SelezionaCategoria(f.*c.Lista, c.Tipo, m.*c.Campo);
  // This comes last because setting the texts above can fire NumeroChange. A figure left in the
  // set would be read back from its formatted text at the save, losing the stored decimals that
  // the format does not show.
  f.Digitati.clear();
}

bool SalvaMovimentoModifica(TFormPnMmod& f) {
  // Works on a copy, so a refused save leaves f.Mov as loaded, and fields without an edit keep
  // their stored values.
  RecMovMag m = f.Mov;
  bool errore = false;
  // Only the figures typed are read back, as typed: the others keep their stored decimals.
  for (const qoPnMmod::CampoNumero& c : qoPnMmod::kNumeri)
    m.*c.Valore = LeggiNumeroSeDigitato((f.*c.Testo).Text, f.Mov.*c.Valore, c.Codice(), true,
                                        f.Digitati.count(&(f.*c.Testo)) > 0, errore);
  // A number that does not read stops the save before anything is written or logged.
  if (errore) {
    SegnalaDatiErrati(true, "nei dati P.N.");
    return false;
  }
  m.NumRec = f.Numero;
  // The year is that of the journal opened; from the picker only day and month are taken, as the
  // year tells which file the record belongs to.
  m.Anno = static_cast<uint16_t>(f.Anno);
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date, anno, mese, giorno);
  m.Giorno = static_cast<uint16_t>(giorno);
  m.Mese = static_cast<uint16_t>(mese);
  // With no button selected ItemIndex is -1, which would wrap to 65535 in the unsigned field; it
  // is stored as 0.
  m.TipoMov = static_cast<uint16_t>(std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex)));
  // The substr limits cut each text to the length allowed for its field: an article code of 18
  // characters keeps the first 15.
  m.CodArt = std::string(f.Edit1.Text()).substr(0, 15);
  m.DescrArt = std::string(f.Edit2.Text()).substr(0, 72);
  m.UnMis = std::string(f.Edit4.Text()).substr(0, 2);
  m.NumDoc = std::string(f.Edit8.Text()).substr(0, 10);
  m.Nominativo = std::string(f.Edit9.Text()).substr(0, 48);
  m.Prov = std::string(f.Edit10.Text()).substr(0, 2);
  m.Cap = std::string(f.Edit11.Text()).substr(0, 5);
  m.Zona = std::string(f.Edit13.Text()).substr(0, 5);
  m.Citta = std::string(f.Edit14.Text()).substr(0, 22);
  m.NuovoCli = TestoSi(f.Edit12.Text) ? 1 : 0;
  for (const qoPnMmod::ListaCategoria& c : qoPnMmod::kCategorie)
    m.*c.Campo = CategoriaScelta(f.*c.Lista, f.Mov.*c.Campo);
  // The log tells what was written: a rewrite that fails (a full disk) throws before it.
  if (!RiscriviMovimentoMag(m, false)) return false;
  ScriviLogArchivio(4, "Mod. " + f.Caption + " -> " + std::to_string(f.Numero) + " anno " + std::to_string(f.Anno) +
                           " Art. " + m.CodArt + " - " + m.DescrArt);
  f.Mov = m;
  return true;
}

// Deletes by overwriting: a blank record with the same number and year takes the movement's place,
// so the other records keep their numbers. Nothing is written if the user says no.
bool CancellaMovimentoModifica(TFormPnMmod& f) {
  if (!ChiediSiNo("Confermi la cancellazione della presente registrazione di prima nota")) return false;
  RecMovMag m;
  AzzeraMovimentoMag(m);
  m.NumRec = f.Numero;
  m.Anno = static_cast<uint16_t>(f.Anno);
  if (!RiscriviMovimentoMag(m, false)) return false;
  // f.Mov still holds the old movement here, which lets the log name the article that was removed;
  // it is replaced just after.
  ScriviLogArchivio(4, "Canc. P.N. Mag. -> " + std::to_string(f.Numero) + " anno " + std::to_string(f.Mov.Anno) +
                           " Art. " + f.Mov.CodArt + " - " + f.Mov.DescrArt);
  f.Mov = m;
  return true;
}
