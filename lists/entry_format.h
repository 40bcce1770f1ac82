#ifndef VELDRIX_LISTS_ENTRY_FORMAT_H_
#define VELDRIX_LISTS_ENTRY_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_error.h"
#include "lists/output_lists.h"
#include "util/charset.h"

struct SettingsBlock;

/// The line of a file that is present: name field, size right-aligned in
/// bytes_width (wider when it has more digits), date, mark, description; cut
/// to 255 characters of charset.
std::string FileEntryLine(std::string_view name_field, std::uint64_t size,
                          std::string_view date_text, char mark,
                          std::string_view description, int bytes_width,
                          Charset charset = Charset::kCp437);

/// FileEntryLine into *line, whose buffer is reused from line to line.
void FileEntryLineInto(std::string* line, std::string_view name_field,
                       std::uint64_t size, std::string_view date_text,
                       char mark, std::string_view description,
                       int bytes_width, Charset charset);

/// The line of a file missing from the area directory: name field,
/// offline_descr centred in bytes_width + 10 columns (cut to that width),
/// description; cut to 255 characters of charset.
std::string OfflineEntryLine(std::string_view name_field,
                             const std::string& offline_descr,
                             std::string_view description, int bytes_width,
                             Charset charset = Charset::kCp437);

/// OfflineEntryLine into *line, whose buffer is reused from line to line.
void OfflineEntryLineInto(std::string* line, std::string_view name_field,
                          const std::string& offline_descr,
                          std::string_view description, int bytes_width,
                          Charset charset);

/// The request entries of an area for a BinkleyTerm request list: AREADIR
/// followed by each line of the INCLUDE list as read, with " !" and
/// BTPASSWORD when there is one. An include list that cannot be read fails
/// with "Couldn't read " + name, exit code 3.
bool WritePatternEntries(ListRun& list_run, const SettingsBlock& area,
                         ListKind list, RunError* error);

/// The FrontDoor request line of an area: AREADIR without its trailing
/// backslash.
bool WriteDirectoryEntry(ListRun& list_run, const SettingsBlock& area,
                         ListKind list, RunError* error);

/// The request entries of a LONGNAMES area for a BinkleyTerm request list,
/// in the form request processors on Linux open: host_dir (the area
/// directory as the host has it), "/" and each pattern of the INCLUDE list,
/// trimmed, with " !" and BTPASSWORD when there is one. "*.*", which wants
/// every file of a DOS directory, becomes "*"; empty and comment lines of
/// the include list give no entry.
bool WriteHostPatternEntries(ListRun& list_run, const SettingsBlock& area,
                             const std::string& host_dir, ListKind list,
                             RunError* error);

/// The FrontDoor request line of a LONGNAMES area: host_dir.
bool WriteHostDirectoryEntry(ListRun& list_run, const std::string& host_dir,
                             ListKind list, RunError* error);

#endif  // VELDRIX_LISTS_ENTRY_FORMAT_H_
