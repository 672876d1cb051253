/*
 * Builds mailto links: ComponiMailto passes the recipients, CC and BCC through qoUrl::Indirizzi
 * and the other values through CodificaUrl, then joins the encoded parts.
 */
#include "common/qoUrl.h"

#include <cctype>
#include <cstdio>

#include "platform/os/Encoding.h"

std::string CodificaUrl(const std::string& testo) {
  std::string r;
  // One Cp1252 character can give several UTF-8 bytes and so several codes: byte E9 becomes C3 A9,
  // hence "%C3%A9". The loop variable is unsigned because std::isalnum is undefined for negative
  // values.
  for (unsigned char c : Cp1252ToUtf8(testo)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      // Room for "%", two hex digits and the closing zero; an unsigned char never needs more
      // digits.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      r += buf;
    }
  }
  return r;
}

namespace qoUrl {
namespace {
// An address keeps "@" and "," (RFC 6068 allows them in the "to" part), the rest is encoded.
std::string Indirizzi(const std::string& s) {
  std::string r;
  for (char c : s) r += (c == '@' || c == ',') ? std::string(1, c) : CodificaUrl(std::string(1, c));
  return r;
}
}  // namespace
}  // namespace qoUrl

std::string ComponiMailto(const std::string& a, const std::string& oggetto, const std::string& cc,
                          const std::string& ccn, const std::vector<std::string>& righeCorpo,
                          const std::vector<std::string>& allegati) {
  std::string l = "mailto:" + qoUrl::Indirizzi(a) + "?subject=" + CodificaUrl(oggetto);
  // A CC made of blanks adds no parameter; BCC gets the same test.
  if (cc.find_first_not_of(' ') != std::string::npos) l += "&CC=" + qoUrl::Indirizzi(cc);
  if (ccn.find_first_not_of(' ') != std::string::npos) l += "&BCC=" + qoUrl::Indirizzi(ccn);
  if (!righeCorpo.empty()) {
    l += "&Body=";
    for (const auto& r : righeCorpo) l += CodificaUrl(r) + "%0A";
  }
  for (size_t i = 0; i < allegati.size(); ++i) l += (i == 0 ? "&attachment=" : "%0A") + CodificaUrl(allegati[i]);
  return l;
}
