#pragma once
// Percent-encoding of the values of a "mailto:" link (RFC 6068): every byte of the value's UTF-8
// form outside the unreserved characters becomes %XX, so "&", "?", "#", "%", blanks and accents
// arrive as they are and never add parameters to the link.
#include <string>
#include <vector>

std::string CodificaUrl(const std::string& testo);
// A "mailto:" link: the recipients, then subject, CC, BCC, body (lines each ended by "%0A") and
// attachments (the first after "&attachment=", the others after "%0A"), each value encoded.
std::string ComponiMailto(const std::string& a, const std::string& oggetto, const std::string& cc,
                          const std::string& ccn, const std::vector<std::string>& righeCorpo,
                          const std::vector<std::string>& allegati);
