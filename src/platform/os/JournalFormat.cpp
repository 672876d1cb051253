// A journal's bytes written and read, and its seal (JournalFormat.h): the header and the records read
// as hostile input, the seals made and checked with this station's key.
#include "platform/os/JournalFormat.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "platform/os/FileCalls.h"
#include "platform/os/JournalHandOn.h"
#include "platform/os/JournalStation.h"

inline namespace giornale {

bool ScriviTutto(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ScriviTuttoA(int fd, const char* p, int64_t n, int64_t off) {
  while (n > 0) {
    const ssize_t w = pwrite(fd, p, static_cast<size_t>(n), off);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= w;
    off += w;
  }
  return true;
}

std::string Cartella(const std::string& path) {
  const size_t p = path.rfind('/');
  return p == std::string::npos ? std::string(".") : path.substr(0, p);
}

// The name the system gives the file: its folder resolved (links, ".", ".."), so that a file reached
// by two spellings, or through its descriptor, is named once.
std::string Assoluto(const std::string& osPath) { return filecalls::NomeAssoluto(osPath); }

// A slot held, as an entry of the header's list of locks: "/" (which no lock name holds, names
// being file names without a folder), the slot and the value, in decimal.
std::string VoceSlot(const TJournalSlot& s) { return "/" + std::to_string(s.Slot) + " " + std::to_string(s.Value); }

// The slot an entry names; false for a lock name, or an entry that is not one VoceSlot makes.
bool LeggiVoceSlot(const std::string& voce, TJournalSlot& s) {
  const size_t spazio = voce.find(' ');
  if (voce.size() < 4 || voce.size() > 24 || voce[0] != '/' || spazio == std::string::npos) return false;
  const std::string slot = voce.substr(1, spazio - 1), valore = voce.substr(spazio + 1);
  const auto cifre = [](const std::string& t, size_t massimo) {
    return !t.empty() && t.size() <= massimo && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!cifre(slot, 9) || !cifre(valore, 10)) return false;
  const long long v = std::stoll(valore);
  if (v > INT32_MAX) return false;
  s.Slot = std::stoi(slot);
  s.Value = static_cast<int32_t>(v);
  return true;
}

// Bounded: a text no longer than kTestoMassimo.
bool TestoLimitato(Lettore& l, std::string_view& t) {
  const uint64_t n = l.Num(4);
  if (!l.ok || n > kTestoMassimo || n > l.s.size() - l.p) {
    l.ok = false;
    return false;
  }
  t = l.s.substr(l.p, static_cast<size_t>(n));
  l.p += static_cast<size_t>(n);
  return true;
}

Lettura LeggiTestata(const std::string& byte, Testata& t) {
  const bool nuova = byte.size() >= 4 && byte.compare(0, 4, kFirma, 4) == 0;
  if (!nuova && (byte.size() < 4 || byte.compare(0, 4, kFirmaPrecedente, 4) != 0)) {
    // A header cut inside its signature is a kill at the journal's first write; zeros, a power cut
    // before it reached the disk (nothing is changed before the journal is forced).
    const std::string inizio = byte.substr(0, 4);
    return (byte.size() < 4 && std::string(kFirma, 4).compare(0, byte.size(), byte) == 0) ||
                   inizio.find_first_not_of('\0') == std::string::npos
               ? Lettura::Tagliato
               : Lettura::Estraneo;
  }
  t.versione = nuova ? 3 : 2;
  Lettore l{byte};
  l.p = 4;
  // The bytes end inside a field: cut by a kill. A length beyond its bound: not a header of ours.
  const auto testo = [&](std::string& campo, size_t massimo) {
    if (byte.size() - l.p < 4) return Lettura::Tagliato;
    const uint64_t n = l.Num(4);
    if (n > massimo) return Lettura::Estraneo;
    if (n > byte.size() - l.p) return Lettura::Tagliato;
    campo.assign(byte, l.p, static_cast<size_t>(n));
    l.p += static_cast<size_t>(n);
    return Lettura::Valido;
  };
  for (std::string* campo : {&t.descrizione, &t.host, &t.macchina, &t.boot})
    if (const Lettura r = testo(*campo, kTestoMassimo); r != Lettura::Valido) return r;
  if (const size_t a = t.macchina.find('\n'); a != std::string::npos) {
    const size_t b = t.macchina.find('\n', a + 1);
    t.postazione = t.macchina.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos) t.cartellaProgramma = t.macchina.substr(b + 1);
    t.macchina.resize(a);
  }
  std::string& d = t.descrizione;
  if (nuova && d.size() >= kSigillo3.size() + kCodaSigillo3 &&
      d.compare(d.size() - kCodaSigillo3 - kSigillo3.size(), kSigillo3.size(), kSigillo3) == 0) {
    t.sigillo = 8 + d.size() - kCodaSigillo3;
    t.tipoSigillo = 3;
    Lettore c{std::string_view(d).substr(d.size() - kCodaSigillo3)};
    t.numero = c.Num(8);
    t.byteCopie = static_cast<int64_t>(std::min<uint64_t>(c.Num(8), static_cast<uint64_t>(kFileMassimo)));
    d.resize(d.size() - kCodaSigillo3 - kSigillo3.size());
    if (const size_t a = d.rfind(kAvvii); a != std::string::npos) {
      const size_t n = d.size() - a - kAvvii.size();
      if (n > 0 && n % kAvvio == 0 && n <= kAvvio * kAvviiMassimi) t.avvii = d.substr(a + kAvvii.size());
      d.resize(a);
    }
  } else if (nuova && d.size() >= kSigillo.size() + 32 &&
             d.compare(d.size() - 32 - kSigillo.size(), kSigillo.size(), kSigillo) == 0) {
    t.sigillo = 8 + d.size() - 32;
    t.tipoSigillo = 1;
    d.resize(d.size() - 32 - kSigillo.size());
  }
  t.pid = static_cast<uint32_t>(l.Num(4));
  if (nuova && l.ok) {
    if (const Lettura r = testo(t.titolare, kTitolareMassimo); r != Lettura::Valido) return r;
    if (byte.size() - l.p < 4) return Lettura::Tagliato;
    const uint64_t quanti = l.Num(4);
    if (quanti > kBloccatiMassimi) return Lettura::Estraneo;
    t.bloccati.resize(static_cast<size_t>(quanti));
    for (std::string& n : t.bloccati)
      if (const Lettura r = testo(n, kBloccatoMassimo); r != Lettura::Valido) return r;
  }
  const size_t finePid = l.p;
  const uint32_t crc = static_cast<uint32_t>(l.Num(4));
  if (!l.ok) return Lettura::Tagliato;
  // Damaged under its signature: a header that never reached the disk whole, so nothing after it
  // was acted on either.
  if (Crc(byte.substr(0, finePid)) != crc) return Lettura::Tagliato;
  t.intera = true;
  t.fine = l.p;
  return Lettura::Valido;
}

// A path beneath a working folder: plain names only (no "." or "..", no empty name, nothing absolute).
bool PercorsoValido(std::string_view rel) {
  if (rel.empty() || rel.size() > kTestoMassimo || rel[0] == '/' || rel.find('\0') != std::string::npos) return false;
  size_t p = 0;
  for (;;) {
    const size_t q = rel.find('/', p);
    const std::string_view nome = rel.substr(p, q == std::string::npos ? std::string::npos : q - p);
    if (nome.empty() || nome == "." || nome == ".." || nome.size() > 255) return false;
    if (q == std::string::npos) return true;
    p = q + 1;
  }
}

// A kept file's name: the journal's own name, a dot and its number.
bool NomeTenutoValido(std::string_view nome, const std::string& giornale) {
  return journalhandon::KeptFileName(std::string(nome), giornale);
}

// A record of what the commit left in a file, bounded as a posting writes it: null when sound,
// else what is wrong.
template <class Dimensioni>
const char* LeggiImpronta(Lettore& r, const Dimensioni& dimensioni, const Chiave& chiave,
                          Impronta& imp) {
  using T = cambi::TImpronta;
  constexpr int64_t S = T::kSettore;
  const char* malformata = "ha una registrazione malformata";
  imp.dopo.tipo = static_cast<T::Tipo>(r.Num(1));
  const auto dimensione = [&](int64_t& d) {
    d = static_cast<int64_t>(r.Num(8));
    return r.ok && d >= 0 && d <= kFileMassimo;
  };
  const auto resto = [&] { return r.s.size() - std::min(r.p, r.s.size()); };
  switch (imp.dopo.tipo) {
    case T::InPosto: {
      // Only for a file whose size before is recorded.
      if (!dimensioni.count(chiave)) return "ha un'impronta di un file senza dimensione";
      if (!dimensione(imp.dopo.dim) || !dimensione(imp.dopo.minimo) || imp.dopo.minimo > imp.dopo.dim)
        return "ha una dimensione non valida";
      const uint64_t n = r.Num(4);
      if (!r.ok || n > resto() / 16) return malformata;
      int64_t fine = 0;
      for (uint64_t i = 0; i < n; ++i) {
        T::Pezzo p;
        p.off = static_cast<int64_t>(r.Num(8));
        p.n = static_cast<uint32_t>(r.Num(4));
        p.crc = static_cast<uint32_t>(r.Num(4));
        // Pieces in order, apart, each within one sector and below the bound.
        if (!r.ok || p.off < fine || p.n == 0 || p.n > S || p.off > kFileMassimo - S ||
            p.off / S != (p.off + p.n - 1) / S)
          return malformata;
        fine = p.off + p.n;
        imp.dopo.pezzi.push_back(p);
      }
      break;
    }
    case T::Creato:
    case T::Sostituito: {
      if (!dimensione(imp.dopo.dim)) return "ha una dimensione non valida";
      const uint64_t n = r.Num(4);
      if (!r.ok || n != static_cast<uint64_t>((imp.dopo.dim + S - 1) / S) || n > resto() / 4) return malformata;
      imp.dopo.settori.resize(static_cast<size_t>(n));
      for (uint32_t& c : imp.dopo.settori) c = static_cast<uint32_t>(r.Num(4));
      break;
    }
    case T::Rimosso: break;
    default: return "ha un'impronta di tipo sconosciuto";
  }
  return r.ok && r.p == r.s.size() ? nullptr : malformata;
}

// The records of a journal's bytes up to the first that is cut short or damaged (a kill while it
// was written). A whole record that breaks a rule no posting breaks makes the whole journal
// foreign: it is never acted on.
Lettura LeggiGiornale(const std::string& byte, const std::string& nome, Giornale& g) {
  const Lettura t = LeggiTestata(byte, g.testata);
  if (t != Lettura::Valido) {
    if (t == Lettura::Estraneo) g.perche = "non è un giornale di registrazione di questa versione del programma";
    return t;
  }
  // The size each S recorded, and where the last B of the file ended (a commit records the old bytes
  // of a file in order, apart).
  std::unordered_map<Chiave, std::pair<int64_t, int64_t>, HashChiave> dimensioni;
  Lettore l{byte};
  l.p = g.testata.fine;
  g.fineValida = g.fineCommit = l.p;
  // The smallest record takes 15 bytes: room for as many as the bytes can hold, within the bound.
  g.voci.reserve(std::min(kVociMassime, (byte.size() - l.p) / 15));
  auto estraneo = [&](const char* perche) {
    g.perche = perche;
    return Lettura::Estraneo;
  };
  while (byte.size() - l.p >= 8) {
    const uint32_t len = static_cast<uint32_t>(l.Num(4));
    const uint32_t crc = static_cast<uint32_t>(l.Num(4));
    if (len > byte.size() - l.p) break;
    const std::string_view corpo = std::string_view(byte).substr(l.p, len);
    const size_t inizioCorpo = l.p;
    l.p += len;
    if (crc32x::Crc32(0, corpo.data(), corpo.size()) != crc) break;
    if (g.voci.size() + g.impronte.size() >= kVociMassime) return estraneo("contiene troppe registrazioni");
    Lettore r{corpo};
    Voce v;
    v.tipo = static_cast<char>(r.Num(1));
    if (v.tipo == 'U') {
      v.numero = static_cast<int64_t>(r.Num(4));
      if (!r.ok || r.p != corpo.size() || v.numero > static_cast<int64_t>(g.voci.size()))
        return estraneo("ha un segno di annullamento non valido");
      g.annullate = v.numero;
      g.fineValida = l.p;
      continue;
    }
    if (g.annullate >= 0) return estraneo("ha registrazioni dopo il segno di annullamento");
    v.radice = static_cast<int>(r.Num(1));
    if (!r.ok || v.radice >= kRadici) return estraneo("nomina una cartella sconosciuta");
    if (!TestoLimitato(r, v.rel) || !PercorsoValido(v.rel)) return estraneo("nomina un file fuori dalle cartelle dei dati");
    const auto chiave = std::make_pair(v.radice, v.rel);
    if (v.tipo == 'P') {
      if (g.testata.versione < 3 || g.impronte.count(chiave)) return estraneo("ha una registrazione di tipo sconosciuto");
      Impronta imp;
      if (const char* perche = LeggiImpronta(r, dimensioni, chiave, imp)) return estraneo(perche);
      g.impronte[chiave] = std::move(imp);
      g.fineValida = g.fineCommit = l.p;
      continue;
    }
    switch (v.tipo) {
      case 'N': break;
      case 'S':
        v.numero = static_cast<int64_t>(r.Num(8));
        if (v.numero < 0 || v.numero > kFileMassimo || dimensioni.count(chiave))
          return estraneo("ha una dimensione non valida");
        dimensioni[chiave] = {v.numero, 0};
        break;
      case 'B': {
        v.numero = static_cast<int64_t>(r.Num(8));
        v.da = inizioCorpo + r.p;
        v.n = corpo.size() - std::min(r.p, corpo.size());
        r.p = corpo.size();
        const auto it = dimensioni.find(chiave);
        // Only bytes below the size the file had before its first change are ever recorded.
        if (it == dimensioni.end() || v.numero < 0 || v.n == 0 ||
            v.numero > it->second.first - static_cast<int64_t>(v.n))
          return estraneo("riscrive byte oltre la dimensione del file");
        // This version records each byte once, in order: the undo's check looks them up so.
        if (g.testata.versione >= 3 && v.numero < it->second.second)
          return estraneo("riscrive due volte gli stessi byte");
        it->second.second = v.numero + static_cast<int64_t>(v.n);
        break;
      }
      case 'K':
        if (!TestoLimitato(r, v.tenuto) || !NomeTenutoValido(v.tenuto, nome))
          return estraneo("nomina una copia che non è sua");
        break;
      default: return estraneo("ha una registrazione di tipo sconosciuto");
    }
    if (!r.ok || r.p != corpo.size()) return estraneo("ha una registrazione malformata");
    g.voci.push_back(std::move(v));
    g.fineValida = g.fineCommit = l.p;
  }
  return Lettura::Valido;
}

// One line, bounded: a description as the user is shown it.
std::string UnaRiga(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
    if (out.size() >= kDescrizioneMostrata) {
      out += "...";
      break;
    }
    out += c;
  }
  return out;
}

// The seal of an earlier version ("QMAC") over a journal's first `fine` bytes (its header, sealed at
// `sigillo` and ending at `fineTestata`, and the commit's records) and the kept copies of the second
// folder's files: the keyed checksum over them with the seal's own bytes as zeros and the header's CRC
// as it was then.
sha256::TDigest SigilloPrecedente(const std::string& byte, size_t fine, size_t sigillo, size_t fineTestata,
                                  const std::vector<sha256::TDigest>& copie) {
  sha256::THmac h(g_chiave);
  const char zeri[32] = {};
  const size_t crc = fineTestata - 4;
  uint32_t c = crc32x::Crc32(0, byte.data(), sigillo);
  c = crc32x::Crc32(c, zeri, sizeof zeri);
  c = crc32x::Crc32(c, byte.data() + sigillo + 32, crc - sigillo - 32);
  std::string crcZeri;
  PutU32(crcZeri, c);
  h.Aggiungi(byte.data(), sigillo);
  h.Aggiungi(zeri, sizeof zeri);
  h.Aggiungi(byte.data() + sigillo + 32, crc - sigillo - 32);
  h.Aggiungi(crcZeri);
  h.Aggiungi(byte.data() + fineTestata, fine - fineTestata);
  for (const sha256::TDigest& d : copie) h.Aggiungi(d.data(), d.size());
  return h.Fine();
}

// The digest of a file's first `massimo` bytes (all of them when massimo < 0); false when it
// cannot be read, or holds more than massimo.
bool DigestFile(int fd, sha256::TDigest& out, int64_t massimo) {
  sha256::TSha256 h;
  std::string buf(int64_t(1) << 20, '\0');
  for (int64_t da = 0;; ) {
    int64_t quanti = static_cast<int64_t>(buf.size());
    if (massimo >= 0) quanti = std::min(quanti, massimo - da + 1);
    const int64_t n = quanti > 0 ? filecalls::LeggiFino(fd, buf.data(), quanti, da) : 0;
    if (n < 0) return false;
    if (n == 0) break;
    if (massimo >= 0 && da + n > massimo) return false;
    h.Aggiungi(buf.data(), static_cast<size_t>(n));
    da += n;
  }
  out = h.Fine();
  return true;
}

// The seal's first part ("QMC3"): the journal's first `fine` bytes, its seal's two digests as zeros
// and the header's CRC left out (it covers the digests).
sha256::TDigest SigilloGiornale(const std::string& byte, size_t fine, size_t campi, size_t fineTestata) {
  sha256::THmac h(g_chiave);
  h.Aggiungi("QMC3-giornale");
  const char zeri[64] = {};
  h.Aggiungi(byte.data(), campi + 16);
  h.Aggiungi(zeri, sizeof zeri);
  h.Aggiungi(byte.data() + campi + 16 + 64, fineTestata - 4 - (campi + 16 + 64));
  h.Aggiungi(byte.data() + fineTestata, fine - fineTestata);
  return h.Fine();
}

// The seal's second part: the first, and the digests of the kept copies in the order of their records.
sha256::TDigest SigilloCopie(const sha256::TDigest& giornale, const std::vector<sha256::TDigest>& copie) {
  sha256::THmac h(g_chiave);
  h.Aggiungi("QMC3-copie");
  h.Aggiungi(giornale.data(), giornale.size());
  for (const sha256::TDigest& d : copie) h.Aggiungi(d.data(), d.size());
  return h.Fine();
}

}  // namespace giornale
