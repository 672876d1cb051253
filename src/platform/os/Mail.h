#pragma once
// The hand-over of one e-mail to the desktop's mail client: the program never sends mail itself.
// `xdg-email`, started directly (never through a shell), gets the whole message as its arguments:
// --cc, --bcc, --subject, --body, one --attach per file and one --to per recipient; the mail
// client opens a new message with them and the user sends it from there. Only plain addresses
// are handed over: one that begins with "-", holds "?", "&", ":" or a line break, or has no "@"
// is refused before anything is started. The message is also written as a MIME file (UTF-8
// text, attachments in base64) in a private temporary folder removed when the program ends: the
// program's own copy, which the mail client does not receive. Without a display, or while
// recording, nothing is started: the request, its arguments and its MIME file are recorded.
// Texts are Windows-1252 here; xdg-email receives UTF-8.
#include <string>
#include <vector>

struct TMailRequest {
  std::string To, Cc, Bcc;  // addresses separated by "," (blanks around them and empty ones dropped)
  std::string Subject;
  std::string Body;  // plain text, lines ended by CR LF or LF
  std::vector<std::string> Attachments;
};

struct TMailRecord {
  TMailRequest Request;
  std::vector<std::string> Args;  // what xdg-email would receive
  std::string MimeFile;
};

// The addresses of a field, one an entry.
std::vector<std::string> SplitAddresses(const std::string& field);
// Why an address is not a plain one (letters, digits and "._%+-" before the "@", letters, digits,
// dots and hyphens after it), in Italian words for the user; empty when it is.
std::string BadAddressReason(const std::string& address);
// The first recipient (To, Cc, Bcc) that is not a plain address; empty when all are.
std::string FirstBadAddress(const TMailRequest& r);
// The arguments of xdg-email for a request.
std::vector<std::string> XdgEmailArgs(const TMailRequest& r);
// The message in MIME form; false with the file named in error when an attachment cannot be read.
bool BuildMimeMessage(const TMailRequest& r, std::string& mime, std::string& error);

// Results of a hand-over.
enum : int {
  kMailOk = 0,
  kMailNoClient = -1,        // xdg-email is missing
  kMailBadAttachment = -2,   // an attachment cannot be read (error names it)
  kMailWriteFailed = -3,     // the MIME file could not be written
  kMailTooLong = -4,         // the body or subject is longer than one argument of a program may be
  kMailBadAddress = -5,      // a recipient is not a plain address (error names it)
};
// The longest text handed to xdg-email as one argument (the system refuses longer ones).
constexpr size_t kMailMaxArgument = 100000;
// Hands the request over; kMailOk, one of the codes above, or xdg-email's exit status (> 0).
int HandOverMail(const TMailRequest& r, std::string* error = nullptr);

void SetMailRecording(bool on);
// What a recorded request answers HandOverMail (tests): kMailOk, kMailNoClient or xdg-email's exit
// status (3: no mail program), as a desktop that cannot take it would. Each switch of recording
// makes it kMailOk again.
void SetMailAnswer(int result);
const std::vector<TMailRecord>& MailRequests();
void ClearMailRequests();
