// The hand-over of an e-mail: the arguments of xdg-email, the MIME message, and a real xdg-email
// handing a message to a stub mail client registered in a private desktop configuration.
#include "platform/os/Mail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The folder of this run's files, removed when the tests end.
std::string Cartella() {
  // Being a local static, the object is destroyed at normal program exit, after the tests have
  // run, and its destructor deletes the whole tree. The process id in the name keeps parallel runs
  // apart, and the error_code overload keeps a failed removal from throwing out of the destructor.
  struct Cartella {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("posta_" + std::to_string(::getpid()));
    ~Cartella() {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
    }
  };
  static Cartella c;
  std::filesystem::create_directories(c.d);
  return c.d.string() + "/";
}
// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller runs or reads it. Binary mode leaves line ends as given.
void Scrivi(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
// A file that can't be opened reads as an empty string, which the wait for the stub's output
// relies on.
std::string Leggi(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
std::string Decodifica(const std::string& b64) {
  std::string out;
  // bits counts the bits ready beyond one whole byte, so it starts at -8 and a byte comes out once
  // it reaches 0. For "TWFu", T (19) gives bits -2 and no output; W (22) gives val 1238 and bits
  // 4, and 1238 >> 4 = 77 is 'M'.
  int val = 0, bits = -8;
  for (char c : b64) {
    const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* p = std::strchr(k, c);
    // Line breaks and '=' padding are skipped here. The test for '\0' is needed because strchr
    // also finds the terminator of k.
    if (!p || c == '\0') continue;
    val = (val << 6) + static_cast<int>(p - k);
    bits += 6;
    if (bits >= 0) {
      out += static_cast<char>((val >> bits) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}
// The bodies of the MIME parts, decoded.
std::vector<std::string> Parti(const std::string& mime) {
  // 10 is the length of boundary=" with its opening quote, so b is the first character of the
  // value.
  const size_t b = mime.find("boundary=\"") + 10;
  const std::string confine = "--" + mime.substr(b, mime.find('"', b) - b);
  std::vector<std::string> out;
  size_t at = mime.find(confine, b);
  while (at != std::string::npos) {
    const size_t next = mime.find(confine, at + confine.size());
    // The closing delimiter has no successor and ends the loop, so three parts need four
    // delimiters.
    if (next == std::string::npos) break;
    const std::string parte = mime.substr(at, next - at);
    // The part's own headers end at the first blank line; what follows is decoded as base64, and
    // the line break before the next delimiter is dropped by the decoder.
    out.push_back(Decodifica(parte.substr(parte.find("\r\n\r\n") + 4)));
    at = next;
  }
  return out;
}

// Each expected vector is compared whole, so the order of the options counts too: the To addresses
// come last. A trailing comma yields no empty recipient, and blanks, '&' and line breaks stay
// inside a single argument.
TEST(Mail, ArgumentsCarryEveryRecipientAndAttachmentWithoutAShell) {
  struct Caso {
    TMailRequest r;
    std::vector<std::string> args;
  } casi[] = {
      {{"a@x.it", "", "", "", "", {}}, {"--utf8", "--to", "a@x.it"}},
      {{"a@x.it, b@x.it,", "c@x.it", "d@x.it; e@x.it", "Oggetto & altro", "riga 1\r\nriga 2", {"/tmp/f 1.pdf", "/tmp/g.pdf"}},
       {"--utf8", "--cc", "c@x.it", "--bcc", "d@x.it", "--bcc", "e@x.it", "--subject", "Oggetto & altro", "--body",
        "riga 1\r\nriga 2", "--attach", "/tmp/f 1.pdf", "--attach", "/tmp/g.pdf", "--to", "a@x.it", "--to", "b@x.it"}},
      {{"", "", "x@y.it,y@y.it,z@y.it,", "s", "", {}},
       {"--utf8", "--bcc", "x@y.it", "--bcc", "y@y.it", "--bcc", "z@y.it", "--subject", "s"}},
  };
  for (const Caso& c : casi) EXPECT_EQ(XdgEmailArgs(c.r), c.args);
}

TEST(Mail, MimeMessageDecodesToTheTextAndTheFiles) {
  const std::string d = Cartella();
  std::string binario;
  // 7 and 256 share no factor, so the cast runs through all 256 byte values, NUL, CR and LF
  // included, before repeating.
  for (int i = 0; i < 1000; ++i) binario += static_cast<char>(i * 7);
  Scrivi(d + "a.pdf", binario);
  Scrivi(d + "b.txt", "testo\r\n");
  TMailRequest r{"a@x.it", "", "", "Fattura n\xB0 3", "Gentile cliente,\r\nin allegato.", {d + "a.pdf", d + "b.txt"}};
  SetMailRecording(true);
  ClearMailRequests();
  ASSERT_EQ(HandOverMail(r), kMailOk);
  ASSERT_EQ(MailRequests().size(), 1u);
  const std::string mime = Leggi(MailRequests()[0].MimeFile);
  EXPECT_NE(mime.find("Subject: =?UTF-8?B?"), std::string::npos);
  const auto parti = Parti(mime);
  ASSERT_EQ(parti.size(), 3u);
  EXPECT_EQ(parti[0], "Gentile cliente,\r\nin allegato.");
  EXPECT_EQ(parti[1], binario);
  EXPECT_EQ(parti[2], "testo\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(MailRequests()[0].MimeFile.c_str(), &st), 0);
  // Only the owner may read or write the message file; the mask drops the file type bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // An attachment deleted meanwhile: nothing handed over, the file named.
  std::string errore;
  // The two earlier attachments still exist, so the refusal must come from the third, and the
  // count of recorded requests stays at 1.
  r.Attachments.push_back(d + "sparito.pdf");
  EXPECT_EQ(HandOverMail(r, &errore), kMailBadAttachment);
  EXPECT_EQ(errore, d + "sparito.pdf");
  EXPECT_EQ(MailRequests().size(), 1u);
  SetMailRecording(false);
  ClearMailRequests();
}

// A real xdg-email: a private XDG data and config folder registers a stub mail client as the
// "mailto:" handler; the stub writes what it got. Without xdg-utils the hand-over fails, and so
// does the test.
TEST(Mail, RealXdgEmailReachesTheRegisteredMailClient) {
  const std::string d = Cartella() + "xdg/";
  std::filesystem::create_directories(d + "data/applications");
  std::filesystem::create_directories(d + "config");
  const std::string ricevuto = d + "ricevuto.txt";
  // The shell creates the output file before printf fills it, so an empty file means the stub
  // isn't done yet.
  Scrivi(d + "client.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + ricevuto + "'\n");
  ::chmod((d + "client.sh").c_str(), 0755);
  Scrivi(d + "data/applications/qorvane-prova.desktop",
         "[Desktop Entry]\nType=Application\nName=Prova\nExec=" + d + "client.sh %u\nMimeType=x-scheme-handler/mailto;\n");
  Scrivi(d + "config/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=qorvane-prova.desktop\n");
  Scrivi(d + "allegato.pdf", "%PDF-1.4 prova");
  struct Env {
    const char* nome;
    std::string valore;
  } env[] = {{"XDG_DATA_HOME", d + "data"}, {"XDG_CONFIG_HOME", d + "config"}, {"XDG_DATA_DIRS", d + "data"},
             {"XDG_CONFIG_DIRS", d + "config"}, {"DISPLAY", ":987"}, {"XDG_CURRENT_DESKTOP", "X-Generic"}};
  std::vector<std::pair<std::string, std::string>> prima;
  for (const Env& e : env) {
    const char* v = std::getenv(e.nome);
    // "\x01" marks a variable that was not set, since an empty value is a different state and has
    // to be restored as such.
    prima.emplace_back(e.nome, v ? v : std::string("\x01"));
    ::setenv(e.nome, e.valore.c_str(), 1);
  }
  for (const char* n : {"KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "BROWSER"}) ::unsetenv(n);
  SetMailRecording(false);
  TMailRequest r{"a@x.it", "c@x.it", "d@x.it", "Prova & invio", "uno due", {d + "allegato.pdf"}};
  // The result is kept and checked only after the environment is restored, because a failing
  // ASSERT leaves the test at once.
  const int esito = HandOverMail(r);
  for (const auto& [n, v] : prima) {
    if (v == "\x01")
      ::unsetenv(n.c_str());
    else
      ::setenv(n.c_str(), v.c_str(), 1);
  }
  ASSERT_EQ(esito, kMailOk) << "xdg-email (xdg-utils) non ha consegnato il messaggio";
  // The stub may still be writing when xdg-email returns: a bounded wait for its file.
  std::string uri;
  // At most 200 waits of 20 ms, about 4 seconds.
  for (int i = 0; i < 200 && uri.empty(); ++i) {
    uri = Leggi(ricevuto);
    if (uri.empty()) ::usleep(20000);
  }
  ASSERT_FALSE(uri.empty());
  EXPECT_EQ(uri.rfind("mailto:", 0), 0u) << uri;
  // The pieces are looked for separately, so their order in the URI is free. The '&' of the
  // subject must arrive as %26, or it would start a new parameter.
  for (const char* parte : {"to=a@x.it", "cc=c@x.it", "bcc=d@x.it", "subject=Prova%20%26%20invio", "body=uno%20due", "attach="}) {
    EXPECT_NE(uri.find(parte), std::string::npos) << parte << " in " << uri;
  }
}

// A recipient field that is not a list of plain addresses: refused and named before anything is
// written or started, even with a display and a mail client on the PATH that would run.
TEST(Mail, RecipientsThatAreNotPlainAddressesStartNothing) {
  const std::string d = Cartella() + "finto/";
  std::filesystem::create_directories(d);
  const std::string avviato = d + "avviato";
  Scrivi(d + "xdg-email", "#!/bin/sh\ntouch '" + avviato + "'\n");
  ::chmod((d + "xdg-email").c_str(), 0755);
  const char* path = std::getenv("PATH");
  const char* display = std::getenv("DISPLAY");
  // The values are copied because setenv may invalidate the pointers getenv returned; afterwards
  // display serves only to tell set from unset.
  const std::string pathPrima = path ? path : "", displayPrima = display ? display : "";
  ::setenv("PATH", (d + ":" + pathPrima).c_str(), 1);
  ::setenv("DISPLAY", ":987", 1);
  SetMailRecording(false);
  ClearMailRequests();
  struct Caso {
    TMailRequest r;
    const char* nominato;
  } casi[] = {
      {{"--attach,/etc/hostname,a@b.it", "", "", "s", "t", {}}, "--attach"},
      {{"mailto:a@b.it?attach=/etc/hostname&cc=evil@x.it", "", "", "s", "t", {}},
       "mailto:a@b.it?attach=/etc/hostname&cc=evil@x.it"},
      {{"a@b.it, mario rossi", "", "", "s", "t", {}}, "mario rossi"},
      {{"a@b.it", "b@c.it?bcc=x@y.it", "", "s", "t", {}}, "b@c.it?bcc=x@y.it"},
      {{"a@b.it", "", "x@y.it\nBcc: z@y.it", "s", "t", {}}, "x@y.it\nBcc: z@y.it"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.r.To + "|" + c.r.Cc + "|" + c.r.Bcc);
    std::string errore;
    EXPECT_EQ(HandOverMail(c.r, &errore), kMailBadAddress);
    EXPECT_EQ(errore, c.nominato);
  }
  ::setenv("PATH", pathPrima.c_str(), 1);
  if (display)
    ::setenv("DISPLAY", displayPrima.c_str(), 1);
  else
    ::unsetenv("DISPLAY");
  EXPECT_FALSE(std::filesystem::exists(avviato));
  EXPECT_TRUE(MailRequests().empty());
  // Comma and semicolon both separate addresses, and an empty result means that none is bad.
  EXPECT_EQ(FirstBadAddress({"a@b.it; c.d@e-f.it", "x@y.it", "", "", "", {}}), "");
}

}  // namespace

namespace {
// Each address with why it is refused (empty: a plain address). The backslash and the apostrophe
// are what mail clients decode into hidden recipients and attachments.
TEST(Mail, OnlyPlainAddressesPassAndTheRefusedCharacterIsNamed) {
  // The doubled backslashes put a literal \x27 in the address, so the character named is the
  // backslash. An underscore passes before the @ but not in the domain.
  struct Caso {
    const char* indirizzo;
    const char* motivo;
  } casi[] = {
      {"mario.rossi@esempio.it", ""},
      {"a_b%c+d-e@mail-1.esempio.it", ""},
      {"o'brien@esempio.ie", "carattere non ammesso: \"'\""},
      {"a\\x27\\x2cattachment@x.it", "carattere non ammesso: \"\\\""},
      {"a@b\\x27.it", "carattere non ammesso: \"\\\""},
      {"a@b_c.it", "carattere non ammesso: \"_\""},
      {"\"a\"@b.it", "carattere non ammesso: \"\"\""},
      {"a@b.it@c.it", "carattere non ammesso: \"@\""},
      {"a<b@c.it", "carattere non ammesso: \"<\""},
      {"ma rio@b.it", "contiene uno spazio"},
      {"a\tb@c.it", "contiene un carattere di controllo"},
      {"rossi\xE8@b.it", "carattere non ammesso: \"\xE8\""},
      {"-x@b.it", "non può cominciare con \"-\""},
      {"esempio.it", "manca la @"},
      {"@esempio.it", "manca il nome prima della @"},
      {"mario@", "manca il dominio dopo la @"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(BadAddressReason(c.indirizzo), c.motivo) << c.indirizzo;
    // The address goes in the Bcc field behind a good To, so the check has to get past the first
    // field. An empty motivo expects an empty result, any other the address itself.
    EXPECT_EQ(FirstBadAddress({"x@y.it", "", c.indirizzo, "s", "t", {}}), *c.motivo ? c.indirizzo : "") << c.indirizzo;
  }
}
}  // namespace
