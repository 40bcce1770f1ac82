#ifndef VELDRIX_LISTS_APPENDED_ENTRY_H_
#define VELDRIX_LISTS_APPENDED_ENTRY_H_

#include <string>
#include <vector>

#include "host/dir_search.h"
#include "host/host.h"
#include "util/charset.h"

struct SettingsBlock;

/// The description lines of a FILE_ID.DIZ as the description list takes
/// them: converted from code page 437 to target (CHARSET), and every
/// template character made a blank, since an uploader's "100%" must not end
/// the run as a malformed placeholder.
std::vector<std::string> DizLinesForList(const std::vector<std::string>& lines,
                                         Charset target, char template_char);

/// With DIZ, the description inside file (found in the area directory,
/// whose host path is host_dir) for the description list, as
/// DizLinesForList gives it; none without DIZ, for a file that is no
/// archive or holds no description, and for an archive that cannot give
/// it (damaged, encrypted, too large, unreadable), when *note says why, for
/// the console. Only this file is opened, and only with DIZ; nothing here
/// fails the run.
std::vector<std::string> AppendedDescription(host::Host& h,
                                             const SettingsBlock& area,
                                             const std::string& host_dir,
                                             const host::FoundFile& file,
                                             std::string* note);

/// The lines that append a file: name_field (the name as the entry carries
/// it) alone, or followed by a blank and the first line of description,
/// each further line a continuation line of indent blanks and the text, so
/// that the lists show it under the description; every line ended by
/// line_end.
std::string AppendedLines(const std::string& name_field,
                          const std::vector<std::string>& description,
                          int indent, const std::string& line_end);

#endif  // VELDRIX_LISTS_APPENDED_ENTRY_H_
