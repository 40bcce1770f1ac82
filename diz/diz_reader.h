#ifndef VELDRIX_DIZ_DIZ_READER_H_
#define VELDRIX_DIZ_DIZ_READER_H_

// The description an uploader put inside an archive: FILE_ID.DIZ, else
// DESC.SDI. The archive is untrusted input. It is read through the caller's
// reader, never extracted, and the work is bounded:
//
// - Only zip, LHA/LZH, RAR (4 and 5), 7z and tar (plain, gzip, bzip2, xz) are
//   recognised, by their content (self-extracting ones included); anything
//   else is kNoArchive. A zip must have its central directory: one without
//   (cut short) counts as damaged when it begins like a zip, else as no
//   archive. A compressed tar cut too short to show a tar header inside is
//   no archive either.
// - Only a member in the root counts ("FILE_ID.DIZ", "./file_id.diz"; letter
//   case is ignored; "\" separates directories as "/" does): the description
//   of the upload, not that of something it carries. The first FILE_ID.DIZ
//   ends the search. A DESC.SDI met before it is kept and used when the
//   search ends without a usable FILE_ID.DIZ (none, or it was bad, or the
//   archive turned out damaged or too large after the DESC.SDI).
// - At most kMaxDizBytes of the member are taken; it is oversized when a
//   byte more comes out of it (whatever its header says its size is).
// - While searching, at most DizLimits::max_entries members are looked at,
//   at most max_input_bytes are read from the archive, and at most
//   max_search_bytes of decompressed data are passed over (a compressed tar,
//   7z and RAR must be decompressed in order to reach a later member); zip,
//   LHA and plain tar members are skipped by seeking, at no cost. Hitting a
//   limit makes the archive kOversized ("archive too large to search"), so
//   a compression bomb costs a bounded time and memory. The defaults (10,000
//   members, 64 MiB read, 16 MiB decompressed) let a description through
//   that comes after 16 MiB of other members, and cost a few seconds at
//   worst (bzip2 decompresses at some 10 MB/s on a slow machine).
// - The reader is asked for at most 16 KiB at a time, mostly in order; a zip
//   is read from its end first (the central directory).
//
// The text keeps its bytes: FILE_ID.DIZ is written in code page 437 by
// convention, and converting it to the mailbox's character set is the
// caller's job. The lines are not cut to any width either.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Random access to the bytes of an archive of size bytes.
struct ArchiveSource {
  std::uint64_t size = 0;
  /// Replaces *out with the bytes from offset on, at most max of them and
  /// fewer only where the archive ends; false and *err when it cannot.
  std::function<bool(std::uint64_t offset, std::size_t max, std::string* out,
                     std::string* err)>
      read;
};

/// What looking into a file found.
enum class DizOutcome {
  kFound,          // lines hold the cleaned description
  kNoArchive,      // not an archive of a recognised kind
  kNoDescription,  // an archive without FILE_ID.DIZ or DESC.SDI in its root,
                   // or one holding no text once cleaned
  kDamaged,        // the archive or the member cannot be decoded
  kEncrypted,      // the member, or the whole archive, needs a password
  kUnsupported,    // the member is packed by a method libarchive lacks (the
                   // shrinking and imploding of early zips, -lh1- of LHA)
  kOversized,      // the member is too large, or the archive too large to
                   // search within the limits
  kUnreadable,     // the caller's reader failed
};

/// The bounds of the work on one archive; see the comment at the top.
struct DizLimits {
  int max_entries = 10000;
  std::uint64_t max_input_bytes = std::uint64_t{64} << 20;
  std::uint64_t max_search_bytes = std::uint64_t{16} << 20;
};

/// The most bytes taken from the member.
constexpr std::size_t kMaxDizBytes = 64 * 1024;

/// The outcome, the cleaned lines (kFound only) and, for the bad outcomes, a
/// short reason to show: "damaged archive", "FILE_ID.DIZ encrypted",
/// "archive encrypted", "FILE_ID.DIZ packed by an unsupported method",
/// "FILE_ID.DIZ larger than 64 KiB", "archive too large to search",
/// "read error: " + the reader's err (DESC.SDI in place of FILE_ID.DIZ where
/// that is the member). kFound, kNoArchive and kNoDescription have none.
struct DizResult {
  DizOutcome outcome = DizOutcome::kNoArchive;
  std::vector<std::string> lines;
  std::string reason;
};

/// Looks into the archive for its description and returns it cleaned, at
/// most max_lines lines. Never throws.
DizResult ReadDiz(const ArchiveSource& source, int max_lines,
                  const DizLimits& limits = DizLimits());

/// The description text cleaned as the lists want it: lines end at CR LF, LF
/// or CR; a Ctrl-Z ends the text; a tab becomes a blank; other control
/// characters (below 32, and 127) and ANSI escape sequences (ESC [ ... final
/// letter) are dropped; trailing blanks of each line, blank lines before the
/// first text and after the last are gone; at most max_lines lines are kept.
/// Bytes of 128 and above are kept as they are.
std::vector<std::string> CleanDizText(std::string_view text, int max_lines);

#endif  // VELDRIX_DIZ_DIZ_READER_H_
