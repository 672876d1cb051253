#include "platform/os/Mail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <iterator>

#include "platform/os/Encoding.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"

namespace Mail {
namespace {
bool g_recording = false;
int g_answer = 0;  // what a recorded request answers
std::vector<TMailRecord> g_records;
int g_counter = 0;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string Base64(const std::string& in) {
  static const char* const k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(in.size() * 4 / 3 + in.size() / 57 * 2 + 8);
  size_t line = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    const unsigned a = static_cast<unsigned char>(in[i]);
    const unsigned b = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
    const unsigned c = i + 2 < in.size() ? static_cast<unsigned char>(in[i + 2]) : 0;
    const unsigned v = a << 16 | b << 8 | c;
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? k[v & 63] : '=';
    if (++line == 19) {  // 76 characters a line
      out += "\r\n";
      line = 0;
    }
  }
  if (line) out += "\r\n";
  return out;
}

// A header value in UTF-8, as an encoded word when it is not plain ASCII.
std::string Header(const std::string& cp1252) {
  const std::string u = Cp1252ToUtf8(cp1252);
  bool ascii = true;
  for (unsigned char c : u) ascii = ascii && c >= 0x20 && c < 0x7F;
  if (ascii) return u;
  return "=?UTF-8?B?" + [&] {
    std::string b = Base64(u);
    std::string o;
    for (char c : b)
      if (c != '\r' && c != '\n') o += c;
    return o;
  }() + "?=";
}

// The private folder of this run's messages (mode 0700).
std::string Folder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  const char* base = std::getenv("TMPDIR");
  std::string t = std::string(base && *base ? base : "/tmp") + "/qorvane-posta-XXXXXX";
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  folder = buf.data();
  // The messages are the run's own: the folder goes when the program ends.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return folder;
}
}  // namespace
}  // namespace Mail

std::vector<std::string> SplitAddresses(const std::string& field) {
  std::vector<std::string> out;
  size_t a = 0;
  while (a <= field.size()) {
    size_t z = field.find_first_of(",;", a);
    if (z == std::string::npos) z = field.size();
    const std::string one = Mail::Trim(field.substr(a, z - a));
    if (!one.empty()) out.push_back(one);
    a = z + 1;
  }
  return out;
}

std::string BadAddressReason(const std::string& x) {
  // Only what a plain address holds: mail clients decode escapes ("\x27", "%2C"), quotes and
  // separators into hidden recipients or attachments, so nothing else goes through, even what
  // a real address may hold (an apostrophe).
  const size_t at = x.find('@');
  if (at == std::string::npos) return "manca la @";
  if (at == 0) return "manca il nome prima della @";
  if (at + 1 == x.size()) return "manca il dominio dopo la @";
  if (x[0] == '-') return "non può cominciare con \"-\"";
  for (size_t i = 0; i < x.size(); ++i) {
    const auto c = static_cast<unsigned char>(x[i]);
    const bool alfanumerico = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const bool ammesso = i == at || alfanumerico || c == '.' || c == '-' || (i < at && (c == '_' || c == '%' || c == '+'));
    if (ammesso) continue;
    if (c == ' ') return "contiene uno spazio";
    if (c < 0x20 || c == 0x7F) return "contiene un carattere di controllo";
    return "carattere non ammesso: \"" + std::string(1, x[i]) + "\"";
  }
  return "";
}

std::string FirstBadAddress(const TMailRequest& r) {
  for (const std::string* campo : {&r.To, &r.Cc, &r.Bcc})
    for (const auto& x : SplitAddresses(*campo))
      if (!BadAddressReason(x).empty()) return x;
  return "";
}

std::vector<std::string> XdgEmailArgs(const TMailRequest& r) {
  std::vector<std::string> a{"--utf8"};
  for (const auto& x : SplitAddresses(r.Cc)) a.insert(a.end(), {"--cc", x});
  for (const auto& x : SplitAddresses(r.Bcc)) a.insert(a.end(), {"--bcc", x});
  if (!r.Subject.empty()) a.insert(a.end(), {"--subject", r.Subject});
  if (!r.Body.empty()) a.insert(a.end(), {"--body", r.Body});
  for (const auto& f : r.Attachments) a.insert(a.end(), {"--attach", f});
  // Given as the value of --to, an address is url-encoded by xdg-email and never read as an option
  // or as a whole mailto: link.
  for (const auto& x : SplitAddresses(r.To)) a.insert(a.end(), {"--to", x});
  return a;
}

bool BuildMimeMessage(const TMailRequest& r, std::string& mime, std::string& error) {
  const std::string confine = "=_qorvane_confine_" + std::to_string(getpid()) + "_" + std::to_string(++Mail::g_counter);
  std::string m = "MIME-Version: 1.0\r\n";
  auto lista = [](const std::string& f) {
    std::string s;
    for (const auto& x : SplitAddresses(f)) s += (s.empty() ? "" : ", ") + Cp1252ToUtf8(x);
    return s;
  };
  if (!lista(r.To).empty()) m += "To: " + lista(r.To) + "\r\n";
  if (!lista(r.Cc).empty()) m += "Cc: " + lista(r.Cc) + "\r\n";
  if (!lista(r.Bcc).empty()) m += "Bcc: " + lista(r.Bcc) + "\r\n";
  m += "Subject: " + Mail::Header(r.Subject) + "\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + confine + "\"\r\n\r\n";
  m += "--" + confine + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  m += Mail::Base64(Cp1252ToUtf8(r.Body));
  for (const auto& f : r.Attachments) {
    std::ifstream in(Cp1252ToUtf8(f), std::ios::binary);
    if (!in) {
      error = f;
      return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string nome = Mail::Header(ExtractFileName(f));
    m += "--" + confine + "\r\nContent-Type: application/octet-stream; name=\"" + nome +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nome +
         "\"\r\n\r\n";
    m += Mail::Base64(bytes);
  }
  m += "--" + confine + "--\r\n";
  mime = std::move(m);
  return true;
}

int HandOverMail(const TMailRequest& r, std::string* error) {
  // A text past the system's limit of one argument would make the start fail as if no mail client
  // were there: it is refused as what it is.
  if (Cp1252ToUtf8(r.Body).size() > kMailMaxArgument || Cp1252ToUtf8(r.Subject).size() > kMailMaxArgument)
    return kMailTooLong;
  // Anything but a plain address would reach xdg-email as an option or a link of its own.
  if (const std::string x = FirstBadAddress(r); !x.empty()) {
    if (error) *error = x;
    return kMailBadAddress;
  }
  std::string mime, err;
  if (!BuildMimeMessage(r, mime, err)) {
    if (error) *error = err;
    return kMailBadAttachment;
  }
  const std::string cartella = Mail::Folder();
  const std::string file = cartella + "/messaggio-" + std::to_string(Mail::g_counter) + ".eml";
  {
    TFileAside out;
    if (cartella.empty() || !out.Create(Utf8ToCp1252(file)) || !out.Write(mime.data(), mime.size()) ||
        !out.Commit(0600)) {
      if (error) *error = file;
      return kMailWriteFailed;
    }
  }
  const std::vector<std::string> args = XdgEmailArgs(r);
  if (Mail::g_recording || !Mail::HasDisplay()) {
    Mail::g_records.push_back({r, args, Utf8ToCp1252(file)});
    return Mail::g_answer;
  }
  int code = 0;
  if (!StartProcess("xdg-email", args, true, &code)) return kMailNoClient;
  return code;
}

void SetMailRecording(bool on) {
  Mail::g_recording = on;
  Mail::g_answer = kMailOk;
}
void SetMailAnswer(int result) { Mail::g_answer = result; }
const std::vector<TMailRecord>& MailRequests() { return Mail::g_records; }
void ClearMailRequests() { Mail::g_records.clear(); }
