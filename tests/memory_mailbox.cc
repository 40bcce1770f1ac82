#include "tests/memory_mailbox.h"

#include <ctime>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "frame/run.h"

host::LocalDateTime DaysFromToday(int n) {
  std::tm day = {};
  day.tm_year = kToday.year - 1900;
  day.tm_mon = kToday.month - 1;
  day.tm_mday = kToday.day + n;
  day.tm_hour = 12;
  std::time_t at = timegm(&day);  // normalises the day of the month
  std::tm normal = {};
  gmtime_r(&at, &normal);
  return Day(normal.tm_year + 1900, normal.tm_mon + 1, normal.tm_mday);
}

MemoryMailbox::MemoryMailbox() {
  host_.SetCurrentDirectory("/box");
  host_.AddDirectory("/box/TMP");
  host_.SetEnv("TEMP", "/box/TMP");
  host_.SetEnv("VELDRIX_COUNTRY", "DMY.:");
  host_.SetNow(kToday);
}

std::string MemoryMailbox::Path(const std::string& relative) const {
  return "/box/" + relative;
}

void MemoryMailbox::Write(const std::string& relative,
                          const std::string& contents,
                          std::optional<host::LocalDateTime> modified,
                          bool writable) {
  host_.AddFile(Path(relative), contents, modified.value_or(kToday), writable);
}

void MemoryMailbox::MakeDirectory(const std::string& relative) {
  host_.AddDirectory(Path(relative));
}

void MemoryMailbox::Remove(const std::string& relative) {
  EXPECT_EQ(0, host_.RemoveFile(Path(relative))) << relative;
}

std::string MemoryMailbox::Read(const std::string& relative) const {
  return host_.Contents(Path(relative));
}

bool MemoryMailbox::Exists(const std::string& relative) const {
  return host_.Exists(Path(relative)) || host_.IsSymlink(Path(relative));
}

Lines MemoryMailbox::Names(const std::string& relative) const {
  return host_.Names(Path(relative));
}

RunResult MemoryMailbox::Run(const Lines& args, const EnvChanges& env) {
  std::map<std::string, std::optional<std::string>> saved;
  for (const auto& [name, value] : env) {
    saved[name] = host_.GetEnv(name);
    if (value) {
      host_.SetEnv(name, *value);
    } else {
      host_.UnsetEnv(name);
    }
  }
  std::vector<const char*> argv = {"veldrix"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  host_.console().clear();
  RunResult result;
  result.exit_code = ::Run(host_, static_cast<int>(argv.size()), argv.data());
  result.output = host_.console();
  for (const auto& [name, value] : saved) {
    if (value) {
      host_.SetEnv(name, *value);
    } else {
      host_.UnsetEnv(name);
    }
  }
  return result;
}

void ExpectFinished(const RunResult& result,
                    const std::string& before_summary) {
  EXPECT_EQ(0, result.exit_code) << result.output;
  EXPECT_EQ(before_summary + Summary(), result.output);
}

void WritePreviousLists(MemoryMailbox& box, const Lines& lists) {
  for (const std::string& list : lists) box.Write(list, "last night's " + list);
}

void ExpectPreviousLists(const MemoryMailbox& box, const Lines& lists) {
  for (const std::string& list : lists) {
    EXPECT_EQ("last night's " + list, box.Read(list));
  }
  for (const std::string& name : box.Names("")) {
    EXPECT_NE('.', name[0]) << name;
  }
}
