#ifndef VELDRIX_LISTS_LIST_WRITER_H_
#define VELDRIX_LISTS_LIST_WRITER_H_

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "console/run_error.h"
#include "lists/output_lists.h"
#include "templates/template_engine.h"

struct SettingsBlock;

/// The text framed at the end of every file list. Peers read the lists, so
/// it stays as it is whatever the banner says.
constexpr char kCreditText[] = "Compiled by Arbelon V1.00";

/// Writes line to each of the six file lists that settings select, wrapped
/// when wrap and WRAPDESCRIPTION are both YES, expanded once per list. A
/// selected list without a file name fails (exit code 3), as do a malformed
/// placeholder (7) and a failed write (5).
bool WriteListLine(ListRun& list_run, const SettingsBlock& settings,
                   const std::string& line, LineScope scope, LinePart part,
                   bool wrap, RunError* error);

/// An entry line of an area (scope Area, part Entry) to the file lists,
/// wrapped when WRAPDESCRIPTION is YES with continuation lines indented by
/// indent, the columns before the line's description.
bool WriteWrappedLine(ListRun& list_run, const SettingsBlock& settings,
                      const std::string& line, int indent, RunError* error);

/// The entry lines of one area on their way to the file lists. Which files
/// take them is decided once for the area; each line is expanded once and
/// gathered in one buffer, and the same buffer goes whole to each of those
/// files in turn. While lines are gathered the file lists get nothing else:
/// EndEntryLines hands over the rest before the area footer, so every file
/// holds its bytes in the order in which they were written.
struct EntryLines {
  const SettingsBlock* area = nullptr;
  Charset text_charset = Charset::kCp437;  // TextCharset(*area)
  bool taken = false;  // some file list takes the area's lines
  /// When a list that takes lines has no file name, lines go one by one as
  /// WriteWrappedLine writes them, and fail as it does.
  bool one_by_one = false;
  /// A list of each file that takes the lines, in the order of FileLists().
  std::array<ListKind, kFileListCount> files{};
  std::size_t file_count = 0;
  std::string gathered;
  std::string piece;      // the piece of a line being written
  std::string converted;  // the piece in the lists' character set
};

/// Starts the entry lines of area.
void BeginEntryLines(ListRun& list_run, const SettingsBlock& area,
                     EntryLines* lines);

/// An entry line of the area to the file lists, as WriteWrappedLine writes
/// it, gathered.
bool WriteEntryLine(ListRun& list_run, EntryLines& lines,
                    const std::string& line, int indent, RunError* error);

/// Hands the gathered lines to their files. A failed write fails with
/// "Couldn't write to " + the list's name, exit code 5.
bool EndEntryLines(ListRun& list_run, EntryLines& lines, RunError* error);

/// The LISTHEAD template, with the global settings.
bool WriteListHeader(ListRun& list_run, const SettingsBlock& global,
                     RunError* error);

/// The LISTFOOT template and then the credit box, with the global settings.
bool WriteListFooter(ListRun& list_run, const SettingsBlock& global,
                     RunError* error);

/// The area's AREAHEAD template, with the area's settings.
bool WriteAreaHeader(ListRun& list_run, const SettingsBlock& area,
                     RunError* error);

/// The area's AREAFOOT template, with the area's settings.
bool WriteAreaFooter(ListRun& list_run, const SettingsBlock& area,
                     RunError* error);

/// The lines of a template file, as read (a line longer than 255
/// characters is cut). One that cannot be read now fails with
/// "Couldn't read " + name, exit code 3.
bool ReadTemplate(host::Host& host, const std::string& name,
                  std::vector<std::string>* lines, RunError* error);

/// The four lines of the credit box, as written at the end of a list, in
/// the box-drawing characters of charset.
std::vector<std::string> CreditBoxLines(Charset charset = Charset::kCp437);

#endif  // VELDRIX_LISTS_LIST_WRITER_H_
