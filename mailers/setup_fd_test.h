#ifndef VELDRIX_MAILERS_SETUP_FD_TEST_H_
#define VELDRIX_MAILERS_SETUP_FD_TEST_H_

// Test support: SETUP.FD records built byte by byte from the field offsets.

#include <cstddef>
#include <string>

/// The names a test record carries.
struct SetupFdNames {
  std::string list = "C:\\FD\\LIST.FD";
  std::string alias = "C:\\FD\\ALIAS.FD";
  std::string seclist = "C:\\FD\\SECLIST.FD";
  std::string secalias = "C:\\FD\\SECALIAS.FD";
  std::string sysop = "Fred Door";
  std::string system = "Door System";
};

/// Writes text into the field at offset, then a NUL when it leaves room;
/// the rest of the field keeps the filler, so only the NUL can end the text.
inline void PutSetupFdField(std::string* record, std::size_t offset,
                            std::size_t width, const std::string& text) {
  std::string field = text.substr(0, width);
  if (field.size() < width) field += '\0';
  record->replace(offset, field.size(), field);
}

/// A whole 14699-byte record of version 256 with the names; every byte that
/// is not interpreted holds a filler that is not NUL.
inline std::string BuildSetupFd(const SetupFdNames& names) {
  std::string record(14699, '\xAA');
  record.replace(0, 5, std::string("QeLu\0", 5));
  record[5] = '\x00';
  record[6] = '\x01';
  PutSetupFdField(&record, 1060, 71, names.list);
  PutSetupFdField(&record, 1131, 71, names.alias);
  PutSetupFdField(&record, 4076, 71, names.seclist);
  PutSetupFdField(&record, 4166, 71, names.secalias);
  PutSetupFdField(&record, 10069, 37, names.sysop);
  PutSetupFdField(&record, 11287, 50, names.system);
  return record;
}

/// A record with the four list names and neither a sysop nor a system name.
inline std::string BuildSetupFd(const std::string& list,
                                const std::string& alias,
                                const std::string& seclist,
                                const std::string& secalias) {
  SetupFdNames names;
  names.list = list;
  names.alias = alias;
  names.seclist = seclist;
  names.secalias = secalias;
  names.sysop = names.system = "";
  return BuildSetupFd(names);
}

#endif  // VELDRIX_MAILERS_SETUP_FD_TEST_H_
