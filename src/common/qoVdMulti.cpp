/*
 * Plays the video lessons found in the program's video folder. MostraFilmati first asks
 * ControllaFilmati for an opener and at least one file, then has the form's Prepara count what is
 * there: a single lesson is played at once, more of them open the chooser. Its button passes the
 * selected lesson to MostraFilmato, which hands the file to the desktop through ApriConDesktop.
 * One index links the Filmati table, the combo's entries, the Disponibile flags and the picture
 * names, so they must stay in step.
 */
#include "common/qoVdMulti.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoUtilGr.h"
#include "common/qoVdMultiForm.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/Layout.h"

// The order matters: row i is also entry i of the combo and owns picture i + 1, so a lesson
// inserted in the middle shifts the pictures of those after it. Exactly kNumeroFilmati rows are
// needed: one more does not compile, one less leaves null names that the loops would read.
const FilmatoLezione Filmati[kNumeroFilmati] = {
    {"operazioni_preliminari.avi", "Come iniziare", 804, 605},
    {"crea_preventivo.avi", "Crea un Preventivo", 808, 605},
    {"trasferisci_preventivi.avi", "Trasferisci i Preventivi", 804, 607},
    {"fatturazione.avi", "Fatturazione", 804, 604},
    {"incasso_fatture.avi", "Incasso delle Fatture", 804, 606},
    {"registra_pagamenti.avi", "Pagamento delle Fatture", 806, 606},
    {"carico_magazzino.avi", "Carico del Magazzino", 807, 607},
    {"inventario.avi", "Inventario", 806, 607},
    {"saldi.avi", "Saldi di Magazzino", 806, 605},
    {"aggiungi_campo.avi", "Aggiungi un Campo", 806, 608},
    {"analisi_fatturato.avi", "Analisi statistica del Fatturato", 804, 606},
};

// Empty until someone registers it; it is tested before being called.
Servizio<void()> ApriVideoCorsi{"ApriVideoCorsi"};

namespace qoVdMulti {
namespace {

// The desktop's opener, found as the shell would find it.
bool LettoreDisponibile() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t inizio = 0;
  // "<=" lets the empty entry after a final ":" be examined too. "/usr/bin:" has 9 characters: the
  // second turn starts at 9, finds an empty entry and looks in ".", then 10 ends the loop.
  while (inizio <= p.size()) {
    size_t fine = p.find(':', inizio);
    if (fine == std::string::npos) fine = p.size();
    std::string cartella = p.substr(inizio, fine - inizio);
    // An empty entry of PATH means the current folder; without this the search would look in "/".
    if (cartella.empty()) cartella = ".";
    if (access((cartella + "/xdg-open").c_str(), X_OK) == 0) return true;
    inizio = fine + 1;
  }
  return false;
}

using F = TFormVdMulti;
constexpr DatiFinestra kFinestra{.Caption = "Filmati Qor", .Larghezza = 400, .Altezza = 262, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr auto kGrassetto = [](TLabel& l) { l.Font.Style = fsBold; };
// Positions are relative to the parent: the combo lies inside GroupBox1, and the two buttons
// placed with Su lie on Panel1n.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Per utilizzare al meglio il programma", 16, 12, 368, 16).Con(kGrassetto),
    Ctrl<&F::Label2>("è utile guardare i seguenti Video Corsi.", 16, 30, 368, 16).Con(kGrassetto),
    Ctrl<&F::GroupBox1>(" Video Corso... ", 12, 54, 376, 60),
    Ctrl<&F::ComboBoxEx1>(nullptr, 12, 22, 352, 24).Con([](TComboBoxEx& c) {
      c.Style = csDropDownList;
      // The open list has room for each lesson without scrolling.
      c.DropDownCount = kNumeroFilmati;
      // The lessons' pictures are drawn at twice this size: halved they stay sharp in the box's height.
      c.ImageWidth = 24;
      c.ImageHeight = 16;
    }),
    Ctrl<&F::Label5>("* I filmati non disponibili possono essere scaricati dal nostro sito o caricati dal CD "
                     "d'installazione.",
                     16, 120, 368, 30)
        .Nascosta()
        .Con([](TLabel& l) {
          // Wrapping with a fixed size makes the long note break within its 368 by 30 area instead
          // of stretching the label.
          l.WordWrap = true;
          l.AutoSize = false;
        }),
    Ctrl<&F::Bevel1>(nullptr, 12, 158, 376, 2),
    Ctrl<&F::Label3>("Altri Video Corsi sono disponibili sul nostro sito:", 16, 172, 260, 16),
    Ctrl<&F::Button_VideoCorsi>("Video Corsi on-line", 276, 166, 112, 25).Clic<&F::Button_VideoCorsiClick>(),
    Ctrl<&F::BitBtn1>("Mostra Video", 106, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Mostra il Video  Corso selezionato")
        .Con([](TBitBtn& b) { b.Default = true; })
        .Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Chiudi", 212, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
};

}  // namespace
}  // namespace qoVdMulti

std::string ImmagineFilmato(int i) {
  // Numbers start at 1: i = 0 gives "Lezione01.png" and i = 10 "Lezione11.png".
  char nome[32];
  std::snprintf(nome, sizeof nome, "Lezione%02d.png", i + 1);
  return nome;
}

std::string CartellaFilmati() { return RisolviCartella(".Film"); }

bool EsisteFilmato(const std::string& nome) {
  return TestoNonVuoto(nome) && access(UnisciPercorso(CartellaFilmati(), nome).c_str(), F_OK) == 0;
}

bool ControllaFilmati() {
  // Without the opener the files are not even looked for, as none could be played.
  if (!qoVdMulti::LettoreDisponibile()) return false;
  for (const auto& f : Filmati)
    if (EsisteFilmato(f.File)) return true;
  return false;
}

void MostraFilmato(const std::string& nome, int, int) {
  // A missing file is passed over in silence; a missing player is told, with the path of the file
  // so that the user can open it by other means.
  if (!EsisteFilmato(nome)) return;
  const std::string percorso = UnisciPercorso(CartellaFilmati(), nome);
  if (!qoVdMulti::LettoreDisponibile()) {
    MostraErrore("Impossibile avviare il lettore video per il file " + percorso);
    return;
  }
  ApriConDesktop(percorso, {.Cosa = "il filmato",
                            .Programma = "un lettore video",
                            .Rifiuto = "il lettore video non l'ha aperto",
                            .Dove = "\nIl file è:\n" + percorso});
}

// ---------------------------------------------------------------------------------------------
// The chooser

TFormVdMulti::TFormVdMulti() : TForm("TFormVdMulti") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2});
  DisponiFinestra(*this, qoVdMulti::kFinestra, qoVdMulti::kControlli);
}

// Resets flags, count and list before filling them, so it can be called again. It must run before
// ShowModal, because the constructor leaves the list empty.
void TFormVdMulti::Prepara() {
  Label5.Visible = false;
  Disponibile.assign(kNumeroFilmati, false);
  Disponibili = 0;
  Primo = -1;
  ComboBoxEx1.Items.Clear();
  ComboBoxEx1.ItemPictures.clear();
  for (int i = 0; i < kNumeroFilmati; ++i) {
    Disponibile[i] = EsisteFilmato(Filmati[i].File);
    if (Disponibile[i]) {
      ++Disponibili;
      if (Primo < 0) Primo = i;
      ComboBoxEx1.Items.Add(Filmati[i].Didascalia);
      // A picture that cannot be read leaves the lesson without one; it still plays.
      auto immagine = std::make_shared<TPicture>();
      // Entry i exists by now, because each turn adds exactly one entry, for available and missing
      // lessons alike.
      if (immagine->TryLoadFromFile(UnisciPercorso(CartellaFilmati(), ImmagineFilmato(i))))
        ComboBoxEx1.SetItemPicture(i, immagine);
    } else {
      // The missing lesson keeps its place in the list; leaving it out would make ItemIndex point
      // to the wrong row of Filmati.
      ComboBoxEx1.Items.Add("* Non disponibile ...");
      Label5.Visible = true;
    }
  }
  // With no lesson present Primo is still -1, which selects nothing.
  ComboBoxEx1.ItemIndex = Primo;
  // The line, the text and the button of the on-line courses appear or vanish together.
  Button_VideoCorsi.Visible = Label3.Visible = Bevel1.Visible = static_cast<bool>(ApriVideoCorsi);
}


void TFormVdMulti::BitBtn1Click(TObject*) {
  const int i = ComboBoxEx1.ItemIndex;
  // A missing lesson can be selected in the list, but the button then does nothing; an ItemIndex
  // of -1 is stopped here too.
  if (i >= 0 && i < kNumeroFilmati && Disponibile[i]) MostraFilmato(Filmati[i].File, Filmati[i].Numero1, Filmati[i].Numero2);
}
void TFormVdMulti::Button_VideoCorsiClick(TObject*) {
  if (ApriVideoCorsi) ApriVideoCorsi();
}

void MostraFilmati() {
  if (!ControllaFilmati()) return;
  TFormVdMulti f;
  f.Prepara();
  // With one lesson there is nothing to choose. Primo is tested because the files are looked up
  // again after ControllaFilmati and may be gone by then.
  if (f.Disponibili < 2) {
    if (f.Primo >= 0) MostraFilmato(Filmati[f.Primo].File, Filmati[f.Primo].Numero1, Filmati[f.Primo].Numero2);
    return;
  }
  f.ShowModal();
}
