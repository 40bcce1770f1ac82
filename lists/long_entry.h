#ifndef VELDRIX_LISTS_LONG_ENTRY_H_
#define VELDRIX_LISTS_LONG_ENTRY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "util/charset.h"

// The description lists of LONGNAMES areas, as Linux mailboxes keep them:
// names of any length, with blanks in double quotes, separated from their
// description by blanks or a tab, and lines ended by CR LF or LF alone.

/// The name that starts an entry line, and the byte after it (after the
/// closing quote of a quoted name).
struct LongEntry {
  std::string name;
  std::size_t end = 0;
};

/// True when line (without its line end) is an entry: it starts with a name,
/// either its first word (up to a blank or a tab) or a name in double quotes
/// ("release notes.txt"). Never entries: empty lines, continuation lines
/// (beginning with a blank, a tab, "+", "|" or ">"), comments (";"),
/// separators whose first word is punctuation only ("====", "---", also
/// the box-drawing and block characters of charset: "═══"), a quote that is
/// not closed, and names holding a control character.
bool ParseLongEntry(std::string_view line, Charset charset, LongEntry* entry);

/// The description of an entry: what follows its name, without blanks and
/// tabs at either end.
std::string LongEntryDescription(std::string_view line,
                                 const LongEntry& entry);

/// The form in which an entry line carries a file name: the name itself, or
/// the name in double quotes when the bare name would not read back as the
/// whole name (a blank, a leading "+", punctuation only, ...). False when
/// neither form reads back (a name with a quote and a blank): such a file is
/// never appended, since every run would append it again.
bool LongEntryName(const std::string& name, Charset charset,
                   std::string* written);

/// Where the text of a description list ends: at its first Ctrl-Z, else at
/// its end. What follows stays in the list but is no line of it.
std::size_t LongTextEnd(std::string_view contents);

/// Splits text into lines, each with its own line end (CR LF, LF, or CR
/// alone; empty for a last line without one).
class LongLineReader {
 public:
  explicit LongLineReader(std::string_view text) : text_(text) {}

  /// The next line and its line end; false at the end of the text.
  bool Next(std::string_view* line, std::string_view* line_end);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

#endif  // VELDRIX_LISTS_LONG_ENTRY_H_
