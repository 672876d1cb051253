#pragma once
// Whole-file reads of files that anyone sharing the data folder may have written (letter models,
// notes, saved lists): only a regular file is read (a FIFO under a model's name would block the
// read for ever, a device would never end) and only up to a size its kind of file can have.
#include <cstdint>
#include <string>

enum class TBoundedRead { Done, Failed, TooBig };

// path in Windows-1252, as the program names files. Failed: missing, unreadable or not a regular
// file; TooBig: larger than maxBytes (nothing read).
TBoundedRead ReadRegularFile(const std::string& path, std::string& out, int64_t maxBytes);

// What a text or rich-text file kept by the program can reasonably hold (pictures included).
constexpr int64_t kMaxTextFileBytes = int64_t{64} << 20;
