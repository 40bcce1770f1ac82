// A whole run of the program on a mailbox that the input describes (see
// host/fuzz_mailbox.h), with the host calls it names made to fail. Every run
// must end with a documented exit code, leave no file open and no lock held,
// and leave none of its temporary files behind unless deleting one failed.
// A dry run of the same command line comes first; it must leave the mailbox
// exactly as it was.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "frame/run.h"
#include "host/dos_path.h"
#include "host/fault_host.h"
#include "host/fuzz_mailbox.h"
#include "host/memory_host.h"

namespace {

// The archiver: it writes the archive, named before the list.
void Archive(const host::MemoryHost::ChildCall& call, host::MemoryHost& fs) {
  if (call.args.size() < 2) return;
  std::string path, err;
  if (!host::HostPath(fs, call.args[call.args.size() - 2], &path, &err)) return;
  try {
    fs.AddFile(path, "packed");
  } catch (const std::invalid_argument&) {
    // No file can stand there; the archiver leaves nothing.
  }
}

// Everything below dir as text: each entry's name, kind, size, permissions,
// identity, date and contents. Linked directories are not entered (a link
// may loop); the link itself is noted.
void Snapshot(const host::MemoryHost& fs, const std::string& dir,
              std::string* out) {
  for (const std::string& name : fs.Names(dir)) {
    const std::string path = dir == "/" ? "/" + name : dir + "/" + name;
    const host::FileStatus status = fs.Peek(path);
    const host::LocalDateTime& m = status.modified;
    *out += path + '|' + std::to_string(static_cast<int>(status.type)) + '|' +
            std::to_string(fs.IsSymlink(path)) + '|' +
            std::to_string(status.size) + '|' + std::to_string(fs.Mode(path)) +
            '|' + std::to_string(status.device) + '|' +
            std::to_string(status.inode) + '|' + std::to_string(m.year) + '-' +
            std::to_string(m.month) + '-' + std::to_string(m.day) + ' ' +
            std::to_string(m.hour) + ':' + std::to_string(m.minute) + ':' +
            std::to_string(m.second) + '\n';
    if (fs.IsSymlink(path)) continue;
    if (status.type == host::EntryType::kFile) *out += fs.Contents(path) + '\n';
    if (status.type == host::EntryType::kDirectory) Snapshot(fs, path, out);
  }
}

// The fault-injecting host, noting the temporary files the run creates.
class TemporaryRecorder : public host::FaultHost {
 public:
  using FaultHost::FaultHost;
  host::FileHandle CreateUniqueFile(const std::string& path,
                                    std::string* created,
                                    std::string* err) override {
    host::FileHandle file = FaultHost::CreateUniqueFile(path, created, err);
    if (file >= 0) temporaries.push_back(*created);
    return file;
  }
  std::vector<std::string> temporaries;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  host::MemoryHost fs;
  fuzz::Mailbox box = fuzz::LoadMailbox(
      std::string_view(reinterpret_cast<const char*>(data), size), fs);
  fs.on_child = Archive;

  // The dry run first, on the mailbox as it is and without faults: it ends
  // as documented, leaves nothing open or locked, and changes nothing.
  std::string before, after;
  Snapshot(fs, "/", &before);
  std::vector<const char*> check = {"veldrix", "--check"};
  for (const std::string& arg : box.args) check.push_back(arg.c_str());
  int checked = Run(fs, static_cast<int>(check.size()), check.data());
  fuzz::Check(checked >= exit_code::kOk && checked <= exit_code::kSwapSpace);
  fuzz::Check(fs.OpenFileCount() == 0);
  fuzz::Check(fs.LockCount() == 0);
  Snapshot(fs, "/", &after);
  fuzz::Check(before == after);

  TemporaryRecorder faults(fs);
  fuzz::PlanFaults(box, faults);

  std::vector<const char*> argv = {"veldrix"};
  for (const std::string& arg : box.args) argv.push_back(arg.c_str());
  int code = Run(faults, static_cast<int>(argv.size()), argv.data());

  fuzz::Check(code >= exit_code::kOk && code <= exit_code::kSwapSpace);
  fuzz::Check(fs.OpenFileCount() == 0);
  fuzz::Check(fs.LockCount() == 0);
  // Temporary files (the lists and description lists being written, the
  // swap file) are renamed into place or removed, whatever the end.
  if (faults.Failures(host::CallKind::kRemoveFile) == 0) {
    for (const std::string& path : faults.temporaries) {
      fuzz::Check(!fs.Exists(path) && !fs.IsSymlink(path));
    }
  }
  return 0;
}
