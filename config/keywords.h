#ifndef VELDRIX_CONFIG_KEYWORDS_H_
#define VELDRIX_CONFIG_KEYWORDS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "util/charset.h"

/// The kind of a keyword's value: how it is checked and how it is stored.
enum class ValueKind {
  kYesNo,          // "YES" or "NO"; a flag
  kExistingFile,   // a file that must exist
  kPlainFileName,  // a name without a path when given in [GLOBAL]
  kCharacter,      // exactly one character
  kText,           // free text, letter case and blanks as written
  kNumber3To20,
  kNumber20To200,
  kNumber0To255,
  kNumber1To99,
  kCreatableFile,  // a file that the run can create
  kDirectory,      // an existing directory, kept with its backslash
  kNumber12To80,
  kCharset,        // a character set (ParseCharset), stored by its name
  kLogFile,        // a file appended to, created when missing; never
                   // checked, since a log that fails never ends a run
};

/// The nine bracketed regions of the configuration file, in file order.
enum class Region {
  kGlobal,
  kArea,
  kOkFile,
  kKnownReqList,
  kProtReqList,
  kList,
  kAlias,
  kSecList,
  kSecAlias,
};

/// Region bits as they stand in every region mask.
constexpr std::uint16_t kGlobalRegion = 0x8000;
constexpr std::uint16_t kAreaRegion = 0x4000;

/// One bracketed region of the configuration file.
struct RegionRow {
  Region id;
  std::string_view name;       // as written, brackets included
  std::uint16_t bit;           // the region's own bit
  std::uint16_t predecessors;  // regions that may come before it
  bool takes_keywords;         // its lines are keyword lines
  bool required;               // the file must hold it
};

/// One keyword: where it may stand, what its value is and which field of a
/// SettingsBlock receives it. Exactly one target pointer fits the kind: flag
/// for YesNo, number for the three number kinds, character for Character,
/// text for the others.
struct KeywordRow {
  std::string_view name;  // in capitals
  std::uint16_t regions;  // kGlobalRegion, kAreaRegion or both
  ValueKind kind;
  bool SettingsBlock::*flag;
  std::string SettingsBlock::*text;
  std::uint8_t SettingsBlock::*number;
  char SettingsBlock::*character;
};

/// A configuration line taken apart: the prepared line (trimmed of blanks,
/// upper-cased), the key and value split at its first "=", and the raw value
/// (everything after the first "=" of the line as read).
struct ConfigLine {
  std::string prepared;
  std::string key;
  std::string value;
  std::string raw_value;
};

/// The nine regions in file order.
std::span<const RegionRow> RegionTable();

/// Every keyword in table order.
std::span<const KeywordRow> KeywordTable();

/// The region row whose name equals name exactly; nullptr when none does.
const RegionRow* FindRegion(const std::string& name);

/// The keyword row whose name equals name exactly; nullptr when none does.
const KeywordRow* FindKeyword(const std::string& name);

/// Prepares a line as read and splits it into key, value and raw value;
/// the prepared line is upper-cased by the mailbox's character set.
ConfigLine SplitConfigLine(const std::string& line_as_read,
                           Charset charset = Charset::kCp437);

/// Reads a whole number: optional leading blanks, an optional "+" or "-",
/// then decimal digits or "$" and hexadecimal digits, nothing after. False
/// when the text is not such a number (or does not fit an int).
bool ReadConfigNumber(const std::string& value, int* out);

/// The character set of the mailbox's texts: CHARSET.
Charset TextCharset(const SettingsBlock& settings);

/// The character set the six file lists are written in: LISTCHARSET, else
/// CHARSET.
Charset ListCharset(const SettingsBlock& settings);

/// Stores an already checked value into row's field of block, by kind.
void StoreKeywordValue(const KeywordRow& row, const ConfigLine& line,
                       SettingsBlock* block);

/// Applies one keyword line (as read) to block, upper-cased by block's
/// CHARSET; a key that is not a keyword is ignored (the checking pass has
/// refused it before).
void ApplyKeywordLine(const std::string& line_as_read, SettingsBlock* block);

#endif  // VELDRIX_CONFIG_KEYWORDS_H_
