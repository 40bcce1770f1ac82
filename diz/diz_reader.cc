#include "diz/diz_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>

#include "util/strings.h"

namespace {

/// Bytes handed to libarchive per read. Small enough that hopping from one
/// zip local header to the next does not pull in much more than the header.
constexpr std::size_t kReadChunk = 16 * 1024;

/// Why reading stopped from our side, which libarchive only sees as a
/// failed read.
enum class SourceStop { kNone, kReadError, kInputLimit };

/// The client data of the libarchive callbacks.
struct SourceState {
  const ArchiveSource* source = nullptr;
  std::uint64_t input_limit = 0;
  std::uint64_t position = 0;
  std::uint64_t input_bytes = 0;
  std::string chunk;
  std::string head;  // the first bytes of the file, to tell a cut zip
  SourceStop stop = SourceStop::kNone;
  std::string read_err;
};

la_ssize_t ReadCallback(archive* a, void* data, const void** buffer) {
  SourceState& state = *static_cast<SourceState*>(data);
  *buffer = nullptr;
  if (state.position >= state.source->size) return 0;
  std::uint64_t want = state.source->size - state.position;
  if (want > kReadChunk) want = kReadChunk;
  if (state.input_bytes >= state.input_limit) {
    state.stop = SourceStop::kInputLimit;
    archive_set_error(a, EFBIG, "input limit reached");
    return ARCHIVE_FATAL;
  }
  if (want > state.input_limit - state.input_bytes) {
    want = state.input_limit - state.input_bytes;
  }
  std::string err;
  bool ok = false;
  // The reader is the caller's code, and nothing may unwind through
  // libarchive's C frames.
  try {
    ok = state.source->read &&
         state.source->read(state.position, static_cast<std::size_t>(want),
                            &state.chunk, &err);
  } catch (...) {
    ok = false;
    err = "reader failed";
  }
  if (ok && state.chunk.empty()) {
    ok = false;
    err = "file ended early";
  }
  if (!ok) {
    state.stop = SourceStop::kReadError;
    state.read_err = err;
    archive_set_error(a, EIO, "read error");
    return ARCHIVE_FATAL;
  }
  if (state.chunk.size() > want) state.chunk.resize(want);
  if (state.position == 0 && state.head.empty()) {
    state.head = state.chunk.substr(0, 4);
  }
  state.position += state.chunk.size();
  state.input_bytes += state.chunk.size();
  *buffer = state.chunk.data();
  return static_cast<la_ssize_t>(state.chunk.size());
}

la_int64_t SkipCallback(archive*, void* data, la_int64_t request) {
  SourceState& state = *static_cast<SourceState*>(data);
  if (request <= 0 || state.position >= state.source->size) return 0;
  std::uint64_t left = state.source->size - state.position;
  std::uint64_t step = static_cast<std::uint64_t>(request);
  if (step > left) step = left;
  state.position += step;
  return static_cast<la_int64_t>(step);
}

la_int64_t SeekCallback(archive* a, void* data, la_int64_t offset, int whence) {
  SourceState& state = *static_cast<SourceState*>(data);
  // size was checked to fit la_int64_t before the archive was opened.
  la_int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<la_int64_t>(state.position);
  } else if (whence == SEEK_END) {
    base = static_cast<la_int64_t>(state.source->size);
  } else if (whence != SEEK_SET) {
    return ARCHIVE_FATAL;
  }
  if ((offset > 0 && base > std::numeric_limits<la_int64_t>::max() - offset) ||
      base + offset < 0) {
    archive_set_error(a, EINVAL, "seek out of range");
    return ARCHIVE_FATAL;
  }
  state.position = static_cast<std::uint64_t>(base + offset);
  return base + offset;
}

/// What a member is to the search.
enum class MemberKind { kOther, kDiz, kSdi };

MemberKind KindOf(archive_entry* entry) {
  if (archive_entry_filetype(entry) != AE_IFREG) return MemberKind::kOther;
  if (archive_entry_hardlink(entry) != nullptr) return MemberKind::kOther;
  const char* path = archive_entry_pathname(entry);
  if (path == nullptr) return MemberKind::kOther;
  std::string_view name(path);
  for (;;) {
    if (name.substr(0, 2) == "./" || name.substr(0, 2) == ".\\") {
      name.remove_prefix(2);
    } else if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
      name.remove_prefix(1);
    } else {
      break;
    }
  }
  // Longer names cannot match, and upper-casing them is wasted work.
  if (name.size() != 11 && name.size() != 8) return MemberKind::kOther;
  std::string upper = NationalUpperText(std::string(name));
  if (upper == "FILE_ID.DIZ") return MemberKind::kDiz;
  if (upper == "DESC.SDI") return MemberKind::kSdi;
  return MemberKind::kOther;
}

/// Skipping a member costs only a seek where libarchive knows where the next
/// one starts without decoding this one: zip (from its central directory),
/// LHA and plain tar. Through a compression filter, and in 7z and RAR
/// (solid blocks), it decompresses the member, unbounded, so the search
/// reads such members itself and counts.
bool SkipIsCheap(archive* a) {
  if (archive_filter_count(a) > 1) return false;
  int base = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
  return base == ARCHIVE_FORMAT_ZIP || base == ARCHIVE_FORMAT_LHA ||
         base == ARCHIVE_FORMAT_TAR;
}

DizResult Outcome(DizOutcome outcome, std::string reason) {
  DizResult result;
  result.outcome = outcome;
  result.reason = std::move(reason);
  return result;
}

DizResult TooLargeToSearch() {
  return Outcome(DizOutcome::kOversized, "archive too large to search");
}

/// The result for a failure libarchive reported: our own stop first, then
/// encryption, else damage.
DizResult FailureOf(archive* a, const SourceState& state) {
  if (state.stop == SourceStop::kReadError) {
    return Outcome(DizOutcome::kUnreadable, "read error: " + state.read_err);
  }
  if (state.stop == SourceStop::kInputLimit) return TooLargeToSearch();
  if (archive_read_has_encrypted_entries(a) > 0) {
    return Outcome(DizOutcome::kEncrypted, "archive encrypted");
  }
  return Outcome(DizOutcome::kDamaged, "damaged archive");
}

/// Reads the member the archive is positioned at, at most kMaxDizBytes + 1
/// bytes of it, and cleans it.
DizResult ReadMember(archive* a, archive_entry* entry, const char* name,
                     const SourceState& state, int max_lines) {
  if (archive_entry_is_data_encrypted(entry)) {
    return Outcome(DizOutcome::kEncrypted, std::string(name) + " encrypted");
  }
  DizResult oversized = Outcome(DizOutcome::kOversized,
                                std::string(name) + " larger than 64 KiB");
  if (archive_entry_size_is_set(entry) &&
      archive_entry_size(entry) > static_cast<la_int64_t>(kMaxDizBytes)) {
    return oversized;
  }
  std::string text(kMaxDizBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    la_ssize_t n = archive_read_data(a, &text[got], text.size() - got);
    if (n == 0) break;
    if (n < 0) {
      // libarchive tells a method it lacks only by its message; any other
      // wording counts as damage.
      const char* message = archive_error_string(a);
      if (state.stop == SourceStop::kNone && message != nullptr &&
          std::string_view(message).substr(0, 11) == "Unsupported") {
        return Outcome(DizOutcome::kUnsupported,
                       std::string(name) + " packed by an unsupported method");
      }
      return FailureOf(a, state);
    }
    got += static_cast<std::size_t>(n);
  }
  if (got > kMaxDizBytes) return oversized;
  text.resize(got);
  DizResult result;
  result.lines = CleanDizText(text, max_lines);
  result.outcome =
      result.lines.empty() ? DizOutcome::kNoDescription : DizOutcome::kFound;
  return result;
}

/// Decompresses the rest of the current member, counting into *searched;
/// false when the search limit is reached or the data is bad (*failure).
bool PassMember(archive* a, archive_entry* entry, const SourceState& state,
                const DizLimits& limits, std::uint64_t* searched,
                DizResult* failure) {
  if (archive_entry_is_data_encrypted(entry)) {
    // Without the password libarchive cannot decode it, so its own skip
    // costs no decompression.
    if (archive_read_data_skip(a) < ARCHIVE_WARN) {
      *failure = FailureOf(a, state);
      return false;
    }
    return true;
  }
  for (;;) {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    int r = archive_read_data_block(a, &block, &size, &offset);
    if (r == ARCHIVE_EOF) return true;
    if (r == ARCHIVE_FATAL) {
      *failure = FailureOf(a, state);
      return false;
    }
    // A member libarchive cannot decode (an unknown method, a bad CRC) is
    // passed over: it is not the one searched for, and skipping it cannot
    // decompress it either.
    if (r != ARCHIVE_OK) return true;
    *searched += size;
    if (*searched > limits.max_search_bytes) {
      *failure = TooLargeToSearch();
      return false;
    }
  }
}

/// Decompressed bytes passed so far: through a compression filter, all that
/// came out of it (headers included); else what PassMember counted.
std::uint64_t SearchedBytes(archive* a, std::uint64_t passed) {
  if (archive_filter_count(a) > 1) {
    la_int64_t bytes = archive_filter_bytes(a, 0);
    return bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0;
  }
  return passed;
}

bool IsUsable(const std::optional<DizResult>& result) {
  return result && result->outcome == DizOutcome::kFound;
}

/// FILE_ID.DIZ when usable, else a usable DESC.SDI, else what went wrong
/// with FILE_ID.DIZ, with DESC.SDI, or with the search, in that order.
DizResult Choose(std::optional<DizResult> diz, std::optional<DizResult> sdi,
                 DizResult ending) {
  if (IsUsable(diz)) return std::move(*diz);
  if (IsUsable(sdi)) return std::move(*sdi);
  if (diz) return std::move(*diz);
  if (sdi) return std::move(*sdi);
  return ending;
}

DizResult Search(archive* a, const SourceState& state, int max_lines,
                 const DizLimits& limits) {
  std::optional<DizResult> sdi;
  std::uint64_t passed = 0;
  for (int entries = 0;; ++entries) {
    if (entries >= limits.max_entries) {
      return Choose(std::nullopt, std::move(sdi), TooLargeToSearch());
    }
    archive_entry* entry = nullptr;
    int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF) {
      return Choose(std::nullopt, std::move(sdi),
                    Outcome(DizOutcome::kNoDescription, ""));
    }
    if (r < ARCHIVE_WARN) {
      return Choose(std::nullopt, std::move(sdi), FailureOf(a, state));
    }
    MemberKind kind = KindOf(entry);
    if (kind == MemberKind::kDiz) {
      return Choose(ReadMember(a, entry, "FILE_ID.DIZ", state, max_lines),
                    std::move(sdi), DizResult());
    }
    if (kind == MemberKind::kSdi && !sdi) {
      sdi = ReadMember(a, entry, "DESC.SDI", state, max_lines);
      if (sdi->outcome == DizOutcome::kDamaged ||
          sdi->outcome == DizOutcome::kUnreadable) {
        return std::move(*sdi);
      }
    }
    if (!SkipIsCheap(a)) {
      DizResult failure;
      if (!PassMember(a, entry, state, limits, &passed, &failure)) {
        return Choose(std::nullopt, std::move(sdi), failure);
      }
    }
    if (SearchedBytes(a, passed) > limits.max_search_bytes) {
      return Choose(std::nullopt, std::move(sdi), TooLargeToSearch());
    }
  }
}

/// libarchive's own handle, freed on every way out.
struct ArchiveHandle {
  archive* a = archive_read_new();
  ~ArchiveHandle() {
    if (a != nullptr) archive_read_free(a);
  }
};

}  // namespace

DizResult ReadDiz(const ArchiveSource& source, int max_lines,
                  const DizLimits& limits) {
  if (source.size >
      static_cast<std::uint64_t>(std::numeric_limits<la_int64_t>::max())) {
    return Outcome(DizOutcome::kUnreadable, "read error: file too large");
  }
  ArchiveHandle handle;
  archive* a = handle.a;
  if (a == nullptr) return Outcome(DizOutcome::kUnreadable, "out of memory");
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_xz(a);
  archive_read_support_format_zip_seekable(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_tar(a);

  SourceState state;
  state.source = &source;
  state.input_limit = limits.max_input_bytes;
  archive_read_set_read_callback(a, ReadCallback);
  archive_read_set_skip_callback(a, SkipCallback);
  archive_read_set_seek_callback(a, SeekCallback);
  archive_read_set_callback_data(a, &state);
  if (archive_read_open1(a) < ARCHIVE_WARN) {
    if (state.stop != SourceStop::kNone) return FailureOf(a, state);
    // Without its central directory the seekable zip reader does not take
    // it; a file that begins like one is a zip cut short.
    if (state.head == std::string("PK\x03\x04", 4)) {
      return Outcome(DizOutcome::kDamaged, "damaged archive");
    }
    return Outcome(DizOutcome::kNoArchive, "");
  }
  return Search(a, state, max_lines, limits);
}

std::vector<std::string> CleanDizText(std::string_view text, int max_lines) {
  std::vector<std::string> lines;
  std::size_t end = text.find('\x1A');
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::string line;
  bool any_text = false;  // leading blank lines are dropped as they come
  std::size_t kept = 0;   // lines up to the last one with text
  auto finish_line = [&] {
    std::size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    if (!line.empty()) any_text = true;
    if (any_text) {
      lines.push_back(line);
      if (!line.empty()) kept = lines.size();
    }
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (max_lines <= 0 || lines.size() >= static_cast<std::size_t>(max_lines)) {
      break;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      finish_line();
    } else if (c == '\t') {
      line += ' ';
    } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      // Parameters and intermediates up to the final byte, on this line.
      std::size_t j = i + 2;
      while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x20 &&
             static_cast<unsigned char>(text[j]) <= 0x3F) {
        ++j;
      }
      if (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x40 &&
          static_cast<unsigned char>(text[j]) <= 0x7E) {
        i = j;
      } else {
        i = j - 1;
      }
    } else if (c >= 0x20 && c != 0x7F) {
      line += static_cast<char>(c);
    }
  }
  if (max_lines > 0 && lines.size() < static_cast<std::size_t>(max_lines)) {
    finish_line();
  }
  lines.resize(kept);
  return lines;
}
