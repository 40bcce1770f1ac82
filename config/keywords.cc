/*
 * Turns configuration lines into fields of a SettingsBlock, driven by two constant tables.
 * ApplyKeywordLine takes the path of one line: SplitConfigLine cuts it into key and values,
 * FindKeyword looks up the key's row, and StoreKeywordValue writes through the member pointer that
 * the row's kind selects. Nothing here reports an error, so values must have been checked before
 * they are stored. The character set is itself a setting, which makes the order of the lines
 * matter: a CHARSET line changes how later lines are upper-cased.
 */
#include "config/keywords.h"

#include <array>
#include <climits>
#include <cstdint>

#include "host/dos_name.h"
#include "util/strings.h"

namespace {

using S = SettingsBlock;
constexpr std::uint16_t G = kGlobalRegion;
constexpr std::uint16_t A = kAreaRegion;
constexpr std::uint16_t GA = kGlobalRegion | kAreaRegion;

// The second number is the set of regions that may come before the row's own. 0xC000 is 0x8000 |
// 0x4000, so [AREA] may follow [GLOBAL] or another [AREA]; no other row includes its own bit. From
// [KNOWNREQLIST] on, each mask adds the bit of the row above: 0xE000 is 0xC000 | 0x2000. A new
// region therefore needs its bit in the masks of all rows after it.
constexpr std::array<RegionRow, 9> kRegions = {{
    {Region::kGlobal, "[GLOBAL]", 0x8000, 0x0000, true, true},
    {Region::kArea, "[AREA]", 0x4000, 0xC000, true, true},
    {Region::kOkFile, "[OKFILE]", 0x2000, 0xC000, false, false},
    {Region::kKnownReqList, "[KNOWNREQLIST]", 0x1000, 0xE000, false, false},
    {Region::kProtReqList, "[PROTREQLIST]", 0x0800, 0xF000, false, false},
    {Region::kList, "[LIST]", 0x0400, 0xF800, false, false},
    {Region::kAlias, "[ALIAS]", 0x0200, 0xFC00, false, false},
    {Region::kSecList, "[SECLIST]", 0x0100, 0xFE00, false, false},
    {Region::kSecAlias, "[SECALIAS]", 0x0080, 0xFF00, false, false},
}};

// One constructor per field type, so that each row names its field once and
// the table cannot point a kind at a field of the wrong type.
constexpr KeywordRow Row(std::string_view name, std::uint16_t regions,
                         bool S::*field) {
  return {name, regions, ValueKind::kYesNo, field, nullptr, nullptr, nullptr};
}
// This overload takes any kind, so kind must be one that StoreKeywordValue stores as text; a
// number kind would send it through the null number pointer.
constexpr KeywordRow Row(std::string_view name, std::uint16_t regions,
                         ValueKind kind, std::string S::*field) {
  return {name, regions, kind, nullptr, field, nullptr, nullptr};
}
constexpr KeywordRow Row(std::string_view name, std::uint16_t regions,
                         ValueKind kind, std::uint8_t S::*field) {
  return {name, regions, kind, nullptr, nullptr, field, nullptr};
}
constexpr KeywordRow Row(std::string_view name, std::uint16_t regions,
                         char S::*field) {
  return {name, regions, ValueKind::kCharacter, nullptr, nullptr, nullptr,
          field};
}

using K = ValueKind;

// The size must match the number of rows: one row too many does not compile, while one too few
// leaves a blank row whose empty name would match an empty key.
constexpr std::array<KeywordRow, 77> kKeywords = {{
    Row("FL", G, &S::FL),
    Row("FLADDTOFL", GA, &S::FLADDTOFL),
    Row("FLPACKFL", G, &S::FLPACKFL),
    Row("FLNAME", G, K::kCreatableFile, &S::FLNAME),
    Row("FLPACKNAME", G, K::kCreatableFile, &S::FLPACKNAME),
    Row("BT", G, &S::BT),
    Row("BTADDTOAVAIL", GA, &S::BTADDTOAVAIL),
    Row("BTADDTOKAVAIL", GA, &S::BTADDTOKAVAIL),
    Row("BTADDTOPAVAIL", GA, &S::BTADDTOPAVAIL),
    Row("BTADDTOOKFILE", GA, &S::BTADDTOOKFILE),
    Row("BTADDTOKREQLIST", GA, &S::BTADDTOKREQLIST),
    Row("BTADDTOPREQLIST", GA, &S::BTADDTOPREQLIST),
    Row("BTPACKAVAIL", G, &S::BTPACKAVAIL),
    Row("BTPACKKAVAIL", G, &S::BTPACKKAVAIL),
    Row("BTPACKPAVAIL", G, &S::BTPACKPAVAIL),
    Row("BTCFGNAME", G, K::kExistingFile, &S::BTCFGNAME),
    Row("BTAVAILNAME", G, K::kCreatableFile, &S::BTAVAILNAME),
    Row("BTKAVAILNAME", G, K::kCreatableFile, &S::BTKAVAILNAME),
    Row("BTPAVAILNAME", G, K::kCreatableFile, &S::BTPAVAILNAME),
    Row("BTPACKAVAILNAME", G, K::kCreatableFile, &S::BTPACKAVAILNAME),
    Row("BTPACKKAVAILNAME", G, K::kCreatableFile, &S::BTPACKKAVAILNAME),
    Row("BTPACKPAVAILNAME", G, K::kCreatableFile, &S::BTPACKPAVAILNAME),
    Row("BTOKFILENAME", G, K::kCreatableFile, &S::BTOKFILENAME),
    Row("BTKREQLISTNAME", G, K::kCreatableFile, &S::BTKREQLISTNAME),
    Row("BTPREQLISTNAME", G, K::kCreatableFile, &S::BTPREQLISTNAME),
    Row("FD", G, &S::FD),
    Row("FDADDTOFL", GA, &S::FDADDTOFL),
    Row("FDADDTOSECFL", GA, &S::FDADDTOSECFL),
    Row("FDADDTOLIST", GA, &S::FDADDTOLIST),
    Row("FDADDTOSECLIST", GA, &S::FDADDTOSECLIST),
    Row("FDPACKFL", G, &S::FDPACKFL),
    Row("FDPACKSECFL", G, &S::FDPACKSECFL),
    Row("FDCFGNAME", G, K::kExistingFile, &S::FDCFGNAME),
    Row("FDFLNAME", G, K::kCreatableFile, &S::FDFLNAME),
    Row("FDSECFLNAME", G, K::kCreatableFile, &S::FDSECFLNAME),
    Row("FDPACKFLNAME", G, K::kCreatableFile, &S::FDPACKFLNAME),
    Row("FDPACKSECFLNAME", G, K::kCreatableFile, &S::FDPACKSECFLNAME),
    Row("FDLISTNAME", G, K::kCreatableFile, &S::FDLISTNAME),
    Row("FDSECLISTNAME", G, K::kCreatableFile, &S::FDSECLISTNAME),
    Row("FDALIASNAME", G, K::kCreatableFile, &S::FDALIASNAME),
    Row("FDSECALIASNAME", G, K::kCreatableFile, &S::FDSECALIASNAME),
    Row("SYSTEMNAME", G, K::kText, &S::SYSTEMNAME),
    Row("SYSOPNAME", G, K::kText, &S::SYSOPNAME),
    Row("LISTHEAD", G, K::kExistingFile, &S::LISTHEAD),
    Row("LISTFOOT", G, K::kExistingFile, &S::LISTFOOT),
    Row("AREAHEAD", GA, K::kExistingFile, &S::AREAHEAD),
    Row("AREAFOOT", GA, K::kExistingFile, &S::AREAFOOT),
    Row("INCLUDE", GA, K::kExistingFile, &S::INCLUDE),
    Row("EXCLUDE", GA, K::kExistingFile, &S::EXCLUDE),
    Row("PACKCOMMAND", G, K::kExistingFile, &S::PACKCOMMAND),
    Row("PACKPARAMETERS", G, K::kText, &S::PACKPARAMETERS),
    Row("SWAPTOEMS", G, &S::SWAPTOEMS),
    Row("SWAPTODISK", G, &S::SWAPTODISK),
    Row("DELLISTS", G, &S::DELLISTS),
    Row("DELOFFLINES", GA, &S::DELOFFLINES),
    Row("NEWFILESDAYS", GA, K::kNumber0To255, &S::NEWFILESDAYS),
    Row("NEWFILESCHAR", G, &S::NEWFILESCHAR),
    Row("TEMPLATECHAR", G, &S::TEMPLATECHAR),
    Row("BTPASSWORD", GA, K::kText, &S::BTPASSWORD),
    Row("FILESBBS", GA, K::kPlainFileName, &S::FILESBBS),
    Row("OFFLINEDESCR", GA, K::kText, &S::OFFLINEDESCR),
    Row("NODESCRIPTION", GA, K::kText, &S::NODESCRIPTION),
    Row("WRAPDESCRIPTION", GA, &S::WRAPDESCRIPTION),
    Row("WRAPWIDTH", GA, K::kNumber20To200, &S::WRAPWIDTH),
    Row("BYTESWIDTH", GA, K::kNumber3To20, &S::BYTESWIDTH),
    Row("AREANAME", A, K::kText, &S::AREANAME),
    Row("AREADIR", A, K::kDirectory, &S::AREADIR),
    Row("TEMPDIR", G, K::kDirectory, &S::TEMPDIR),
    Row("LONGNAMES", GA, &S::LONGNAMES),
    Row("NAMEWIDTH", GA, K::kNumber12To80, &S::NAMEWIDTH),
    Row("CHARSET", G, K::kCharset, &S::CHARSET),
    Row("LISTCHARSET", G, K::kCharset, &S::LISTCHARSET),
    Row("LOGFILE", G, K::kLogFile, &S::LOGFILE),
    Row("DIZ", GA, &S::DIZ),
    Row("DIZLINES", GA, K::kNumber1To99, &S::DIZLINES),
    Row("NEWLISTNAME", G, K::kCreatableFile, &S::NEWLISTNAME),
    Row("JSONLISTNAME", G, K::kCreatableFile, &S::JSONLISTNAME),
}};

// Gives -1 for anything that is no hexadecimal digit; the caller compares the result with its
// base, which is how "A" is refused in a decimal number.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::span<const RegionRow> RegionTable() { return kRegions; }

std::span<const KeywordRow> KeywordTable() { return kKeywords; }

const RegionRow* FindRegion(const std::string& name) {
  for (const RegionRow& row : kRegions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The comparison is exact, so the key has to arrive in capitals, as SplitConfigLine delivers it.
const KeywordRow* FindKeyword(const std::string& name) {
  for (const KeywordRow& row : kKeywords) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// "SystemName=My Box" gives the key "SYSTEMNAME", the value "MY BOX" and the raw value "My Box".
// Blanks around the "=" are kept, so "FL = YES" has the key "FL ", which matches no keyword.
// Without an "=" the whole line becomes the key and both values stay empty.
ConfigLine SplitConfigLine(const std::string& line_as_read, Charset charset) {
  ConfigLine line;
  line.prepared = CharsetUpperText(charset, TrimChar(line_as_read, ' '));
  std::size_t eq = line.prepared.find('=');
  if (eq == std::string::npos) {
    line.key = line.prepared;
    return line;
  }
  line.key = line.prepared.substr(0, eq);
  line.value = line.prepared.substr(eq + 1);
  // Upper-casing and trimming blanks neither add nor remove an "=", so the
  // first "=" of the line as read is the one the prepared line was split at.
  line.raw_value = line_as_read.substr(line_as_read.find('=') + 1);
  return line;
}

// "$1F" gives 1 * 16 + 15 = 31 and "-12" gives -12; an empty text, a lone sign or "$", and "12 "
// with its trailing blank are refused. On failure *out keeps its old value.
bool ReadConfigNumber(const std::string& value, int* out) {
  std::size_t i = 0;
  while (i < value.size() && value[i] == ' ') ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < value.size() && value[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == value.size()) return false;  // no digit at all
  long long number = 0;
  for (; i < value.size(); ++i) {
    int digit = HexDigit(value[i]);
    if (digit < 0 || digit >= base) return false;
    number = number * base + digit;
    // Checked after every digit, so number is at most INT_MAX before the next multiplication and
    // the long long cannot overflow. The limit applies before the sign, so -2147483648 is refused
    // too.
    if (number > INT_MAX) return false;
  }
  *out = static_cast<int>(negative ? -number : number);
  return true;
}

namespace {

// The values are stored by their canonical names, which are compared
// directly: this is asked once per line of every list.
Charset StoredCharset(const std::string& name, Charset otherwise) {
  for (Charset charset : {Charset::kCp437, Charset::kCp850, Charset::kCp866,
                          Charset::kUtf8}) {
    if (name == CharsetName(charset)) return charset;
  }
  // Reached when the field is empty or holds no canonical name.
  return otherwise;
}

}  // namespace

Charset TextCharset(const SettingsBlock& settings) {
  return StoredCharset(settings.CHARSET, Charset::kCp437);
}

Charset ListCharset(const SettingsBlock& settings) {
  // An unset LISTCHARSET follows CHARSET, and through it falls back to code page 437.
  return StoredCharset(settings.LISTCHARSET, TextCharset(settings));
}

// Most kinds take the upper-cased value; free text and single characters take the raw value,
// because upper-casing would alter them.
void StoreKeywordValue(const KeywordRow& row, const ConfigLine& line,
                       SettingsBlock* block) {
  switch (row.kind) {
    case ValueKind::kYesNo:
      // Anything but YES switches the flag off, not only NO.
      block->*row.flag = line.value == "YES";
      break;
    case ValueKind::kExistingFile:
    case ValueKind::kPlainFileName:
    case ValueKind::kCreatableFile:
    case ValueKind::kLogFile:
      block->*row.text = line.value;
      break;
    case ValueKind::kDirectory:
      // The closing backslash lets DescriptionListName put a file name straight behind AREADIR.
      block->*row.text = host::AddBackslash(line.value);
      break;
    case ValueKind::kCharset: {
      Charset charset = Charset::kCp437;
      if (ParseCharset(line.value, &charset)) {
        // Stores the canonical name rather than the spelling in the file, since StoredCharset
        // compares with canonical names only. A value that does not parse leaves the field as it
        // was.
        block->*row.text = CharsetName(charset);
      }
      break;
    }
    case ValueKind::kCharacter:
      // Only the first character after the "=" counts, even a blank; an empty value stores a zero
      // character.
      block->*row.character = line.raw_value.empty() ? '\0' : line.raw_value[0];
      break;
    case ValueKind::kText:
      block->*row.text = line.raw_value;
      break;
    case ValueKind::kNumber3To20:
    case ValueKind::kNumber20To200:
    case ValueKind::kNumber0To255:
    case ValueKind::kNumber12To80:
    case ValueKind::kNumber1To99: {
      int number = 0;
      if (ReadConfigNumber(line.value, &number)) {
        // The range must have been checked before, as the cast keeps only the low eight bits: 300
        // would be stored as 44.
        block->*row.number = static_cast<std::uint8_t>(number);
      }
      break;
    }
  }
}

void ApplyKeywordLine(const std::string& line_as_read, SettingsBlock* block) {
  // Uses the character set block holds at this moment, so a CHARSET line affects the lines applied
  // after it. When a keyword is repeated, the last valid value stands.
  ConfigLine line = SplitConfigLine(line_as_read, TextCharset(*block));
  const KeywordRow* row = FindKeyword(line.key);
  // The row's regions mask is not consulted here, so whether the keyword may stand in this region
  // must be settled before the call.
  if (row == nullptr) return;
  StoreKeywordValue(*row, line, block);
}
