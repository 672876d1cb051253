// Folders, file names, extensions and file operations.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

using qortest::QorTest;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

namespace {

// Names only: the program folder is a fixed text.
class PercorsiTest : public QorTest {
 protected:
  // The fixed folder is set after the base setup, so that it is the value the tests see. These
  // tests compare texts only, so "/prog/" need not exist on disk.
  void SetUp() override {
    QorTest::SetUp();
    CartelleProgramma.CartellaProgramma = "/prog/";
  }
};

// Works on real files in dir. Names are made by plain concatenation, so dir has to end with a
// separator.
class FileTest : public QorTest {};

}  // namespace

// A leading "." stands for the program folder, and so does an empty folder unless the name is
// absolute. One separator goes between the parts and each "\" becomes "/": ".Dati\d5" with "x.dat"
// turns into "/prog/" + "Dati/d5" + "/" + "x.dat".
TEST_F(PercorsiTest, JoiningFolderAndName) {
  struct Caso {
    const char *cartella, *nome, *atteso;
  } casi[] = {
      {".Archivi", "CLIENTI.A1R", "/prog/Archivi/CLIENTI.A1R"},
      {"", "qoSys.dat", "/prog/qoSys.dat"},
      {"", "/x.txt", "/x.txt"},
      {"/dati/", "a.txt", "/dati/a.txt"},
      {"/dati", "a.txt", "/dati/a.txt"},
      {".Dati\\d5", "x.dat", "/prog/Dati/d5/x.dat"},  // stored with "\"
      {"C:\\Dati\\", "a.txt", "C:/Dati/a.txt"},
      {"/dati\\sub", "x\\y.dat", "/dati/sub/x/y.dat"},
      {"", "Manuale\\IndiceHelp.txt", "/prog/Manuale/IndiceHelp.txt"},
      {".", "a.txt", "/prog/a.txt"},
  };
  for (const auto& c : casi) EXPECT_EQ(UnisciPercorso(c.cartella, c.nome), c.atteso) << c.cartella << " " << c.nome;
  // An empty folder or a lone "." is a normal input and raises no dialog; a blank name does.
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// A name of blanks counts as empty. The warning quotes the folder as the caller gave it, so the
// second text shows "" although the result lies under "/prog/".
TEST_F(PercorsiTest, EmptyNameWarnsAndBecomesTemp) {
  EXPECT_EQ(UnisciPercorso("/dati", "  "), "/dati/Temp");
  EXPECT_EQ(UnisciPercorsoRelativo("", ""), "/prog/Temp");
  auto r = ModalDriver::ShownOf("TFormDomand");
  // Must be an ASSERT: with fewer than two dialogs the indexing below would read past the end.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NE(r[0].Text.find("Nome File Vuoto \"/dati\""), std::string::npos) << r[0].Text;
  EXPECT_NE(r[1].Text.find("Nome File Vuoto \"\""), std::string::npos) << r[1].Text;
}

TEST_F(PercorsiTest, FoldersRelativeToTheProgram) {
  EXPECT_EQ(PercorsoProgramma("a.txt"), "/prog/a.txt");
  EXPECT_EQ(RisolviCartella(".Archivi"), "/prog/Archivi");
  EXPECT_EQ(RisolviCartella(".Salva1\\Dati"), "/prog/Salva1/Dati");
  EXPECT_EQ(RisolviCartella(".\\Archivi"), "/Archivi");  // the "." goes, what is left is absolute
  EXPECT_EQ(RisolviCartella("/abs/dir"), "/abs/dir");
  // Empty stays empty here, while RisolviCartellaImpostata turns a blank setting into the program
  // folder.
  EXPECT_EQ(RisolviCartella(""), "");
  EXPECT_EQ(RisolviCartella("."), "/prog/");  // the program folder itself, without a warning
  EXPECT_EQ(RisolviCartellaImpostata(" "), "/prog/");
  EXPECT_EQ(RisolviCartellaImpostata(".Salva1"), "/prog/Salva1");
  // A name that already has a folder part is kept and the first argument is ignored; only a bare
  // name is joined to it.
  EXPECT_EQ(UnisciPercorsoRelativo("/dati", "sub/a.txt"), "sub/a.txt");
  EXPECT_EQ(UnisciPercorsoRelativo("/dati", "Dati\\a.txt"), "Dati/a.txt");
  EXPECT_EQ(UnisciPercorsoRelativo("/dati", "a.txt"), "/dati/a.txt");
  // The name loses its own folder and extension first: "/x/Lista Clienti.old" is cut to "Lista
  // Clienti", then gets the new folder and ".txt".
  EXPECT_EQ(UnisciPercorsoEstensione(".Archivi", "/x/Lista Clienti.old", "txt"), "/prog/Archivi/Lista Clienti.txt");
  EXPECT_EQ(UnisciSottocartella("/dati/", "Pdf"), "/dati/Pdf");
  EXPECT_EQ(UnisciSottocartella("/dati", "/Pdf"), "/dati/Pdf");
  EXPECT_EQ(UnisciSottocartella(".Archivi", "Dati\\d1"), "/prog/Archivi/Dati/d1");
  EXPECT_EQ(CartellaPdf(".Archivi"), "/prog/Archivi/Pdf");
  EXPECT_EQ(CartellaDocPdf("/d"), "/d/DocPdf");
  EXPECT_TRUE(ModalDriver::Shown().empty());

  // With no program folder the name comes back bare. A separator put in front would make it
  // "/a.txt", a file in the root.
  CartelleProgramma.CartellaProgramma.clear();
  EXPECT_EQ(PercorsoProgramma("a.txt"), "a.txt");
  EXPECT_EQ(UnisciPercorso("", "a.txt"), "a.txt");
}

// CartellaSuperiore ignores outer blanks and a final separator, and its result ends with "/", or
// is empty when there is no parent. EstraiCartella leaves the final "/" off except for the root,
// so a name can't simply be appended to it.
TEST_F(PercorsiTest, PartsOfAPath) {
  EXPECT_EQ(CartellaSuperiore("/a/b"), "/a/");
  EXPECT_EQ(CartellaSuperiore(" /a/b/ "), "/a/");
  EXPECT_EQ(CartellaSuperiore("C:\\A\\B"), "C:/A/");
  EXPECT_EQ(CartellaSuperiore("/a"), "/");
  EXPECT_EQ(CartellaSuperiore("/"), "");
  EXPECT_EQ(CartellaSuperiore("abc"), "");
  EXPECT_EQ(EstraiNomeFile("/a/b.txt"), "b.txt");
  EXPECT_EQ(EstraiNomeFile("b.txt"), "b.txt");
  EXPECT_EQ(EstraiNomeFile("Dati\\x.dat"), "x.dat");
  EXPECT_EQ(EstraiNomeFile("/a/"), "");
  EXPECT_EQ(EstraiCartella("/a/b.txt"), "/a");
  EXPECT_EQ(EstraiCartella("/b.txt"), "/");
  EXPECT_EQ(EstraiCartella("b.txt"), "");
}

TEST_F(PercorsiTest, ExtensionRules) {
  struct Caso {
    const char* nome;
    // Position of the last "." counted from 1, or 0 when there is no extension; "file.txt" has it
    // at 5. "lista." gives 6 with an empty extension, so a position above 0 doesn't promise any
    // text after the dot.
    int pos;
    const char *senza, *est;
  } casi[] = {
      {"file.txt", 5, "file", "txt"},
      {"archivio.tar.gz", 13, "archivio.tar", "gz"},
      {"nome.estensionelunga", 0, "nome.estensionelunga", ""},
      {"senza", 0, "senza", ""},
      {"a.1234567", 2, "a", "1234567"},  // seven characters: still an extension
      {"a.12345678", 0, "a.12345678", ""},
      {"lista.", 6, "lista", ""},
      // A "." in a folder name never starts an extension.
      {"/home/u/.local/x", 0, "/home/u/.local/x", ""},
      {"/home/u/.local/x.txt", 17, "/home/u/.local/x", "txt"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(PosizioneEstensione(c.nome), c.pos) << c.nome;
    EXPECT_EQ(TogliEstensione(c.nome), c.senza) << c.nome;
    EXPECT_EQ(EstraiEstensione(c.nome), c.est) << c.nome;
  }
  EXPECT_EQ(EstensioneOPredefinita("x", "txt"), "txt");
  EXPECT_EQ(EstensioneOPredefinita("x.dat", "txt"), "dat");
  // Replaces the extension or adds a missing one. A blank name gives an empty result and not a
  // bare ".txt".
  EXPECT_EQ(ImpostaEstensione("/a/lista.old", "txt"), "/a/lista.txt");
  EXPECT_EQ(ImpostaEstensione("lista", "txt"), "lista.txt");
  EXPECT_EQ(ImpostaEstensione(" ", "txt"), "");
  // Adds only where no extension exists, so "lista.doc" keeps its own.
  EXPECT_EQ(AggiungiEstensione("lista", "pdf"), "lista.pdf");
  EXPECT_EQ(AggiungiEstensione("lista.doc", "pdf"), "lista.doc");
  EXPECT_EQ(AggiungiEstensione("", "pdf"), "");
  EXPECT_EQ(CambiaEstensione("/a/qoSys.dat", "Old"), "/a/qoSys.Old");
  EXPECT_EQ(CambiaEstensione("/a.b/qoSys", "Old"), "/a.b/qoSys.Old");
  // The seven-character limit does not hold here: the text after the dot is replaced even though
  // PosizioneEstensione would see no extension in it.
  EXPECT_EQ(CambiaEstensione("x.estensionelunga", "Old"), "x.Old");
}

TEST_F(PercorsiTest, TextsIntoFileNames) {
  // Separators are dropped like other unwanted characters, so a whole path would melt into one
  // name. EstraiNomeBase takes the folder and extension off before it cleans.
  EXPECT_EQ(PulisciNomeFile("a/b:c*d"), "abcd");
  EXPECT_EQ(PulisciNomeFile("Lista è_1-2"), "Lista _1-2");
  EXPECT_EQ(EstraiNomeBase("C:\\a\\Lista Clienti.txt"), "Lista Clienti");
  EXPECT_EQ(EstraiNomeBase("/x/CodCassa.cmv"), "CodCassa");
  EXPECT_EQ(EstraiNomeBase("/x/Città (2).txt"), "Citt 2");
  EXPECT_EQ(CreaNomeFile("lista clienti 2024"), "ListaClienti2024");
  // Title case comes before the spaces go, since it needs them to find the words: "Vendite di
  // Luigi XIV" becomes "VenditediLuigiXIV".
  EXPECT_EQ(CreaNomeFile("VENDITE DI LUIGI XIV"), "VenditediLuigiXIV");
  EXPECT_EQ(TitoloNomeFile("/x/LISTA DEL CLIENTE.txt"), "Lista del Cliente");
}

// The folder is looked up in its resolved form but returned as it was written, so ".sub" stays
// relative to the program folder.
TEST_F(FileTest, ExistingFolderOrDefault) {
  CreateDir(dir + "sub");
  EXPECT_EQ(ScegliCartellaEsistente(".sub", "def"), ".sub");
  EXPECT_EQ(ScegliCartellaEsistente(".manca", "def"), "def");
  EXPECT_EQ(ScegliCartellaEsistente(dir + "sub", "def"), dir + "sub");
}

TEST_F(FileTest, DeleteAndRename) {
  const std::string a = dir + "a.txt", b = dir + "b.txt";
  CancellaFile(dir + "manca.txt");  // nothing to do, nothing reported
  // No error may be left pending, as a later check of IOResult would take it for its own.
  EXPECT_EQ(IOResult(), 0);

  WriteFileBytes(a, "A");
  EXPECT_FALSE(RinominaFile(a, dir + "A.TXT"));  // equal apart from case: nothing happens
  EXPECT_TRUE(FileExists(a));
  // Names that differ only in case reach the one file: no second file appeared.
  ASSERT_EQ(ListFolder(dir, "*.txt").size(), 1u);
  // The file keeps its old spelling, so the refused rename did not touch even the case of the
  // name.
  EXPECT_EQ(ListFolder(dir, "*.txt")[0].Name, "a.txt");

  WriteFileBytes(b, "B");
  EXPECT_TRUE(RinominaFile(a, b));  // the old b is replaced
  EXPECT_FALSE(FileExists(a));
  EXPECT_EQ(ReadFileBytes(b), "A");

  // Two names of one file: the file stays.
  RinominaFile(b, dir + "./b.txt");
  // Replacing the target means deleting it first; here that would delete the only copy, because
  // both names lead to it.
  EXPECT_EQ(ReadFileBytes(b), "A");

  // Without a file to rename, the target is kept.
  EXPECT_FALSE(RinominaFile(a, b));
  // The file a was moved away above, so the source has to be looked for before the old target is
  // removed.
  EXPECT_EQ(ReadFileBytes(b), "A");

  EXPECT_TRUE(RinominaEstensione(b, "Old"));
  EXPECT_EQ(ReadFileBytes(dir + "b.Old"), "A");
  CancellaFile(dir + "b.Old");
  EXPECT_FALSE(FileExists(dir + "b.Old"));
  EXPECT_EQ(IOResult(), 0);
}

// The copy goes line by line: "\n" and "\r\n" both end a line, and each line is written with
// "\r\n", even a last one that had no ending.
TEST_F(FileTest, TextCopyEndsEveryLine) {
  const std::string src = dir + "src.txt", dst = dir + "dst.txt";
  WriteFileBytes(src, "uno\r\ndue\nàè\r\nultima");
  // Longer than the new content, so a target that was not emptied first would show a leftover
  // tail.
  WriteFileBytes(dst, "vecchio contenuto piu lungo del nuovo");
  CopiaFileTesto(src, dst);
  EXPECT_EQ(ReadFileBytes(dst), "uno\r\ndue\r\nàè\r\nultima\r\n");

  WriteFileBytes(src, "");
  CopiaFileTesto(src, dst);
  // An empty source has no lines, so not even one line ending is written.
  EXPECT_EQ(ReadFileBytes(dst), "");

  // A missing source creates nothing.
  CopiaFileTesto(dir + "manca.txt", dir + "nuovo.txt");
  EXPECT_FALSE(FileExists(dir + "nuovo.txt"));

  // The same name, or two names of one file, leave the file whole.
  WriteFileBytes(src, "a\r\nb\r\n");
  CopiaFileTesto(src, src);
  // Opening the target for writing before the source was read would have emptied this file.
  EXPECT_EQ(ReadFileBytes(src), "a\r\nb\r\n");
  CopiaFileTesto(src, dir + "./src.txt");
  EXPECT_EQ(ReadFileBytes(src), "a\r\nb\r\n");

  // A target that cannot be created: nothing happens.
  CopiaFileTesto(src, dir + "manca/x.txt");
  EXPECT_FALSE(FileExists(dir + "manca/x.txt"));
  // What it left unchecked never fails the next checked operation.
  TQorFile dopo;
  EXPECT_TRUE(dopo.Create(dir + "dopo.dat"));
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(FileTest, SizeOfTheFirstMatchingFile) {
  WriteFileBytes(dir + "b.dat", "12345");
  // Written after b.dat, yet "*.dat" below gives its 3 bytes: the first match goes by name, not by
  // creation.
  WriteFileBytes(dir + "a.dat", "123");
  CreateDir(dir + "cartella");
  EXPECT_EQ(DimensioneFile(dir + "b.dat"), 5);
  // 0 stands for a missing file and for a folder as well as for an empty file, so it can't be used
  // as a test of existence.
  EXPECT_EQ(DimensioneFile(dir + "manca.dat"), 0);
  EXPECT_EQ(DimensioneFile(dir + "cartella"), 0);
  EXPECT_EQ(DimensioneFile(dir + "*.dat"), 3);
  EXPECT_EQ(DimensioneFile(dir + "?.xyz"), 0);
  EXPECT_EQ(DimensioneFile("b.dat"), 5);  // the program folder is the current folder
  EXPECT_EQ(IOResult(), 0);
}
