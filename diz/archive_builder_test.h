#ifndef VELDRIX_DIZ_ARCHIVE_BUILDER_TEST_H_
#define VELDRIX_DIZ_ARCHIVE_BUILDER_TEST_H_

// Test support: archives built in memory. libarchive writes the formats it
// can; LHA, which it only reads, and zips whose headers lie or whose data is
// a compression bomb are built here byte by byte.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "diz/diz_reader.h"

/// A member of a test archive; a name ending in "/" is a directory.
struct Member {
  std::string name;
  std::string data;
};

/// How libarchive writes an archive: names as archive_write_set_format_by_name
/// and archive_write_add_filter_by_name take them ("zip", "7zip", "ustar";
/// "gzip", "" for none), options as archive_write_set_options takes them.
struct ArchiveSpec {
  std::string format;
  std::string filter;
  std::string options;
  std::string passphrase;
};

inline la_ssize_t AppendToString(archive*, void* data, const void* buffer,
                                 std::size_t size) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer),
                                          size);
  return static_cast<la_ssize_t>(size);
}

/// The archive libarchive writes; empty, and a test failure, when it cannot.
inline std::string WriteArchive(const ArchiveSpec& spec,
                                const std::vector<Member>& members) {
  std::string out;
  archive* a = archive_write_new();
  bool ok =
      archive_write_set_format_by_name(a, spec.format.c_str()) == ARCHIVE_OK &&
      (spec.filter.empty() || archive_write_add_filter_by_name(
                                  a, spec.filter.c_str()) == ARCHIVE_OK) &&
      (spec.options.empty() ||
       archive_write_set_options(a, spec.options.c_str()) == ARCHIVE_OK) &&
      (spec.passphrase.empty() ||
       archive_write_set_passphrase(a, spec.passphrase.c_str()) ==
           ARCHIVE_OK) &&
      archive_write_set_bytes_in_last_block(a, 1) == ARCHIVE_OK &&
      archive_write_open(a, &out, nullptr, AppendToString, nullptr) ==
          ARCHIVE_OK;
  for (const Member& member : members) {
    if (!ok) break;
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.name.c_str());
    bool directory = !member.name.empty() && member.name.back() == '/';
    archive_entry_set_filetype(entry, directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, directory ? 0755 : 0644);
    archive_entry_set_size(entry, directory ? 0 : member.data.size());
    archive_entry_set_mtime(entry, 946684800, 0);
    ok = archive_write_header(a, entry) == ARCHIVE_OK;
    for (std::size_t done = 0; ok && done < member.data.size();) {
      la_ssize_t n = archive_write_data(a, member.data.data() + done,
                                        member.data.size() - done);
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
    archive_entry_free(entry);
  }
  if (ok) ok = archive_write_close(a) == ARCHIVE_OK;
  if (!ok) {
    ADD_FAILURE() << "writing " << spec.format << "/" << spec.filter << ": "
                  << (archive_error_string(a) ? archive_error_string(a) : "?");
    out.clear();
  }
  archive_write_free(a);
  return out;
}

/// size bytes that do not compress.
inline std::string Noise(std::size_t size) {
  std::string out(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : out) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return out;
}

inline void PutLe(std::string* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    *out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

inline std::uint32_t Crc32(const std::string& data) {
  static const std::vector<std::uint32_t> table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) crc = (crc >> 8) ^ table[(crc ^ c) & 0xFF];
  return ~crc;
}

/// The CRC LHA keeps of a member's data (CRC-16, polynomial 0xA001).
inline std::uint16_t Crc16(const std::string& data) {
  std::uint16_t crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) {
      crc =
          static_cast<std::uint16_t>((crc >> 1) ^ (0xA001u & (0u - (crc & 1))));
    }
  }
  return crc;
}

/// An LHA archive with level 0 headers, as the DOS archiver wrote them,
/// every member stored as it is and labelled with method.
inline std::string BuildLha(const std::vector<Member>& members,
                            const std::string& method = "-lh0-") {
  std::string out;
  for (const Member& member : members) {
    std::string header = method;
    PutLe(&header, member.data.size(), 4);  // packed size
    PutLe(&header, member.data.size(), 4);  // original size
    PutLe(&header, 0x21280000u, 4);         // 1 Jan 2000, DOS date and time
    header += '\x20';                       // archive attribute
    header += '\x00';                       // header level
    header += static_cast<char>(member.name.size());
    header += member.name;
    PutLe(&header, Crc16(member.data), 2);
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    out += static_cast<char>(header.size());
    out += static_cast<char>(sum & 0xFF);
    out += header;
    out += member.data;
  }
  out += '\0';
  return out;
}

/// A RAR 4 archive of stored members with DOS names.
inline std::string BuildRar(const std::vector<Member>& members) {
  auto block = [](std::uint8_t type, std::uint16_t flags,
                  const std::string& fields) {
    std::string body;
    body += static_cast<char>(type);
    PutLe(&body, flags, 2);
    PutLe(&body, 7 + fields.size(), 2);
    body += fields;
    std::string out;
    PutLe(&out, Crc32(body) & 0xFFFF, 2);
    return out + body;
  };
  std::string out("Rar!\x1A\x07\x00", 7);
  out += block(0x73, 0, std::string(6, '\0'));
  for (const Member& member : members) {
    std::string fields;
    PutLe(&fields, member.data.size(), 4);  // packed size
    PutLe(&fields, member.data.size(), 4);  // unpacked size
    fields += '\0';                         // made on DOS
    PutLe(&fields, Crc32(member.data), 4);
    PutLe(&fields, 0x28210000u, 4);  // DOS time and date
    fields += '\x1D';                // version 2.9 unpacks it
    fields += '\x30';                // stored
    PutLe(&fields, member.name.size(), 2);
    PutLe(&fields, 0x20, 4);  // archive attribute
    fields += member.name;
    out += block(0x74, 0x8000, fields);  // data follows the header
    out += member.data;
  }
  out += block(0x7B, 0x4000, "");
  return out;
}

/// A ustar header for a regular file of size bytes (its data, padded to 512
/// bytes, follows it in the archive).
inline std::string TarHeader(const std::string& name, std::uint64_t size) {
  std::string header(512, '\0');
  auto put_octal = [&header](std::size_t offset, std::size_t width,
                             std::uint64_t value) {
    for (std::size_t i = width - 1; i-- > 0; value >>= 3) {
      header[offset + i] = static_cast<char>('0' + (value & 7));
    }
  };
  header.replace(0, name.size(), name);
  put_octal(100, 8, 0644);
  put_octal(108, 8, 0);
  put_octal(116, 8, 0);
  put_octal(124, 12, size);
  put_octal(136, 12, 946684800);
  header.replace(148, 8, 8, ' ');
  header[156] = '0';
  header.replace(257, 6, std::string("ustar", 6));  // with its NUL
  header.replace(263, 2, "00");
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  put_octal(148, 7, sum);
  header[154] = '\0';
  return header;
}

/// A zip member as the headers describe it: data as stored (compressed
/// already for method 8), and the sizes and CRC the headers claim.
struct ZipMember {
  std::string name;
  std::string data;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint16_t flags = 0;   // bit 0: encrypted
  std::uint64_t size = 0;    // uncompressed size the headers claim
  std::uint32_t crc = 0;
};

/// A stored member whose headers tell the truth.
inline ZipMember StoredZipMember(const std::string& name,
                                 const std::string& data) {
  return ZipMember{name, data, 0, 0, data.size(), Crc32(data)};
}

/// A zip put together from its members' claims, with a central directory;
/// sizes are 32-bit (a claim above that is cut).
inline std::string BuildZip(const std::vector<ZipMember>& members) {
  std::string out;
  std::string directory;
  for (const ZipMember& member : members) {
    std::uint64_t offset = out.size();
    std::string common;
    PutLe(&common, 20, 2);  // version needed
    PutLe(&common, member.flags, 2);
    PutLe(&common, member.method, 2);
    PutLe(&common, 0x28210000u, 4);  // DOS time and date
    PutLe(&common, member.crc, 4);
    PutLe(&common, member.data.size(), 4);
    PutLe(&common, member.size, 4);
    PutLe(&common, member.name.size(), 2);
    PutLe(&common, 0, 2);  // extra field length
    out += "PK\x03\x04";
    out += common;
    out += member.name;
    out += member.data;
    directory += "PK\x01\x02";
    PutLe(&directory, 20, 2);  // version made by: DOS
    directory += common;
    PutLe(&directory, 0, 2);     // comment length
    PutLe(&directory, 0, 2);     // disk
    PutLe(&directory, 0, 2);     // internal attributes
    PutLe(&directory, 0x20, 4);  // external attributes: archive
    PutLe(&directory, offset, 4);
    directory += member.name;
  }
  std::uint64_t directory_offset = out.size();
  out += directory;
  out += "PK\x05\x06";
  PutLe(&out, 0, 4);  // disk numbers
  PutLe(&out, members.size(), 2);
  PutLe(&out, members.size(), 2);
  PutLe(&out, directory.size(), 4);
  PutLe(&out, directory_offset, 4);
  PutLe(&out, 0, 2);  // comment length
  return out;
}

/// A raw deflate stream written with the fixed Huffman codes: literals as
/// given, runs of zeros as matches of 258 at distance 1, so a gigabyte
/// costs a few megabytes and no compression time.
struct DeflateWriter {
  std::string out;
  std::uint32_t bits = 0;
  int bit_count = 0;

  void PutBits(std::uint32_t value, int count) {  // least significant first
    for (int i = 0; i < count; ++i) {
      bits |= ((value >> i) & 1u) << bit_count;
      if (++bit_count == 8) {
        out += static_cast<char>(bits);
        bits = 0;
        bit_count = 0;
      }
    }
  }
  void PutCode(std::uint32_t code, int length) {  // most significant first
    for (int i = length - 1; i >= 0; --i) PutBits((code >> i) & 1u, 1);
  }
  void PutLiteral(unsigned char c) {
    if (c < 144) {
      PutCode(0x30u + c, 8);
    } else {
      PutCode(0x190u + (c - 144u), 9);
    }
  }
  void Begin() {  // the one and final block, fixed codes
    PutBits(1, 1);
    PutBits(1, 2);
  }
  void AddLiterals(const std::string& data) {
    for (unsigned char c : data) PutLiteral(c);
  }
  void PutMatch258() {
    PutCode(0xC5, 8);  // length 258
    PutCode(0, 5);     // distance 1
  }
  void AddZeros(std::uint64_t count) {
    if (count == 0) return;
    PutLiteral(0);
    --count;
    // Eight matches of 13 bits fill 13 whole bytes: once aligned, copy them.
    DeflateWriter eight;
    for (int i = 0; i < 8; ++i) eight.PutMatch258();
    for (; count >= 258 && bit_count != 0; count -= 258) PutMatch258();
    for (; count >= 8 * 258; count -= 8 * 258) out += eight.out;
    for (; count >= 258; count -= 258) PutMatch258();
    for (; count > 0; --count) PutLiteral(0);
  }
  std::string Finish() {
    PutCode(0, 7);  // end of block
    if (bit_count > 0) PutBits(0, 8 - bit_count);
    return out;
  }
};

/// A gzip member around a raw deflate stream. crc and size go in the
/// trailer, which a reader that stops early never checks.
inline std::string WrapGzip(const std::string& deflated, std::uint32_t crc,
                            std::uint64_t size) {
  std::string out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  out += deflated;
  PutLe(&out, crc, 4);
  PutLe(&out, size & 0xFFFFFFFFu, 4);
  return out;
}

/// The bytes of an archive in memory behind an ArchiveSource, counting what
/// is read. A read that reaches fail_at fails.
struct MemorySource {
  std::string bytes;
  std::uint64_t bytes_read = 0;
  std::uint64_t fail_at = std::numeric_limits<std::uint64_t>::max();
  std::size_t most_per_read = std::numeric_limits<std::size_t>::max();

  ArchiveSource Source() {
    ArchiveSource source;
    source.size = bytes.size();
    source.read = [this](std::uint64_t offset, std::size_t max,
                         std::string* out, std::string* err) {
      if (offset + max > fail_at) {
        *err = "Input/output error";
        return false;
      }
      if (max > most_per_read) max = most_per_read;
      *out = offset < bytes.size() ? bytes.substr(offset, max) : "";
      bytes_read += out->size();
      return true;
    };
    return source;
  }
};

#endif  // VELDRIX_DIZ_ARCHIVE_BUILDER_TEST_H_
