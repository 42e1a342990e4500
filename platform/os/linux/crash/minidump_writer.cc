/*
 * Writes a minidump of another AMD64 process from outside it. WriteMinidump stops the threads with
 * ptrace, copies registers and the tops of stacks, works out the loaded modules from the memory
 * map, and has Serialize lay everything out in one buffer. The threads stay stopped until that
 * buffer is complete, so that its parts agree, and are let go before the file is written. The
 * crashed thread is special: its registers come from the request. Since ptrace binds a tracee to
 * the thread that seized it, the whole sequence must run on one thread.
 */
#include "platform/os/linux/crash/minidump_writer.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace os::crash {
namespace {

// A dump stays small whatever the process: it needs the stacks near their tops, not the heap.
constexpr size_t kMaxThreads = 2048;
constexpr size_t kMaxModules = 4096;
constexpr uint64_t kStackBytes = 32 * 1024;
// The System V ABI lets a function use 128 bytes below its stack pointer without moving it, so a
// stack copy has to begin that much lower.
constexpr uint64_t kRedZone = 128;
constexpr size_t kMaxProcFileSize = 16 << 20;
// Build id notes are tiny, so larger note sections are skipped unread.
constexpr size_t kMaxNoteBytes = 4096;
constexpr uint32_t kContextSize = 1232;  // The AMD64 CONTEXT record.

// Stream types of the minidump format, and the Linux ones that readers know.
enum StreamType : uint32_t {
  kThreadList = 3,
  kModuleList = 4,
  kMemoryList = 5,
  kException = 6,
  kSystemInfo = 7,
  kMiscInfo = 15,
  kLinuxStatus = 0x47670004,
  kLinuxCommandLine = 0x47670006,
  kLinuxAuxv = 0x47670008,
  kLinuxMaps = 0x47670009,
};

constexpr uint32_t kSignature = 0x504d444d;  // "MDMP"
constexpr uint32_t kVersion = 0xa793;
constexpr uint32_t kElfBuildIdSignature = 0x4270454c;  // "BpEL"
constexpr uint32_t kPlatformLinux = 0x8201;
constexpr uint16_t kArchitectureAmd64 = 9;

// Little-endian bytes with offsets into them, which the format calls RVAs.
class DumpBuffer {
 public:
  // The limits above keep this within 32 bits: 2048 stacks of 32 KiB come to 64 MiB.
  uint32_t offset() const { return static_cast<uint32_t>(bytes_.size()); }
  const std::string& bytes() const { return bytes_; }

  // The size of T is the size of the field in the file, so callers name it. A plain 0 would be an
  // int and take four bytes where a uint16_t field needs two.
  template <typename T>
  void Put(T value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void PutBytes(std::string_view bytes) { bytes_.append(bytes); }
  void PutZeros(size_t count) { bytes_.append(count, '\0'); }
  // Pads with zeros up to the next multiple: with an alignment of 8, a size of 13 grows to 16, and
  // 16 stays as it is.
  void Align(size_t alignment) {
    bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment);
  }

  // Overwrites bytes that were put before; it does not grow the buffer, so the whole value must
  // lie inside it.
  template <typename T>
  void PutAt(uint32_t at, T value) {
    memcpy(&bytes_[at], &value, sizeof value);
  }

  // A length-prefixed UTF-16 string. Paths and kernel texts are mostly ASCII; other bytes are
  // kept one to a unit.
  uint32_t PutString(std::string_view text) {
    Align(4);
    const uint32_t at = offset();
    // The length is in bytes and leaves out the terminator: "abc" gives 6, then three units and a
    // zero unit, 12 bytes in all.
    Put<uint32_t>(static_cast<uint32_t>(text.size() * 2));
    for (const unsigned char c : text) Put<uint16_t>(c);
    Put<uint16_t>(0);
    return at;
  }

 private:
  std::string bytes_;
};

// One line of the process's memory map. The end is exclusive, and the path is empty for anonymous
// memory.
struct Mapping {
  uint64_t start = 0;
  uint64_t end = 0;
  uint64_t offset = 0;
  std::string path;
};

// The stack holds the bytes from stack_start upwards, and is empty when they could not be read.
struct Thread {
  pid_t id = 0;
  user_regs_struct registers = {};
  uint8_t float_state[512] = {};
  uint64_t stack_start = 0;
  std::string stack;
};

// A loaded ELF file, from its first mapping to the end of its last. The build id is kept as raw
// bytes, not as hex digits.
struct Module {
  uint64_t base = 0;
  uint64_t end = 0;
  std::string path;
  std::string build_id;
};

std::string ProcPath(pid_t pid, std::string_view name) {
  return base::StringPrintf("/proc/%d/", pid) + std::string(name);
}

std::string ReadProcFile(pid_t pid, std::string_view name) {
  return base::ReadFile(ProcPath(pid, name), kMaxProcFileSize).contents.value_or("");
}

std::vector<Mapping> ReadMappings(pid_t pid) {
  std::vector<Mapping> mappings;
  for (const std::string& line : base::Split(ReadProcFile(pid, "maps"), "\n")) {
    Mapping mapping;
    unsigned long long start, end, offset;
    int path_at = 0;
    // Skipped fields and %n do not count, so a good line yields 3. %n gives the place where the
    // path starts, and the rest of the line is taken from there, so a path with blanks stays
    // whole.
    if (sscanf(line.c_str(), "%llx-%llx %*s %llx %*s %*s %n", &start, &end, &offset, &path_at) < 3)
      continue;
    mapping = {start, end, offset, path_at > 0 ? line.substr(path_at) : ""};
    mappings.push_back(std::move(mapping));
  }
  return mappings;
}

// The GNU build id from the file's note sections, read piece by piece: libraries can be large.
std::string ReadBuildId(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging should the path now name a FIFO.
  const base::ScopedFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file) return "";
  const auto header_bytes = base::ReadAt(file.get(), 0, sizeof(Elf64_Ehdr));
  if (!header_bytes || memcmp(header_bytes->data(), ELFMAG, SELFMAG) != 0 ||
      (*header_bytes)[EI_CLASS] != ELFCLASS64)
    return "";
  Elf64_Ehdr header;
  memcpy(&header, header_bytes->data(), sizeof header);
  // The loop below steps by sizeof(Elf64_Shdr), so the file must use that entry size. The limit on
  // the count bounds the read at 4096 * 64 bytes, 256 KiB.
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum > 4096) return "";
  const auto sections =
      base::ReadAt(file.get(), header.e_shoff, size_t{header.e_shnum} * sizeof(Elf64_Shdr));
  if (!sections) return "";
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    memcpy(&section, sections->data() + i * sizeof section, sizeof section);
    if (section.sh_type != SHT_NOTE || section.sh_size > kMaxNoteBytes) continue;
    const auto notes = base::ReadAt(file.get(), section.sh_offset, section.sh_size);
    if (!notes) continue;
    for (size_t at = 0; at + sizeof(Elf64_Nhdr) <= notes->size();) {
      Elf64_Nhdr note;
      memcpy(&note, notes->data() + at, sizeof note);
      const size_t name_at = at + sizeof note;
      // Name and description are each padded to four bytes. For a note at 0 with a 4-byte name and
      // a 20-byte description, the name is at 12, the description at 16 and the next note at 36.
      const size_t description_at = name_at + ((note.n_namesz + 3) & ~size_t{3});
      // The name lies before the description, so this test also covers the name comparison that
      // follows.
      if (description_at + note.n_descsz > notes->size()) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
          memcmp(notes->data() + name_at, "GNU", 4) == 0)
        return notes->substr(description_at, note.n_descsz);
      at = description_at + ((note.n_descsz + 3) & ~size_t{3});
    }
  }
  return "";
}

// Relies on the mappings being in address order, as the kernel lists them. A library mapped from
// offset 0 at 0x1000-0x2000 and from offset 0x1000 at 0x2000-0x5000 becomes one module,
// 0x1000-0x5000.
std::vector<Module> FindModules(const std::vector<Mapping>& mappings) {
  std::vector<Module> modules;
  for (const Mapping& mapping : mappings) {
    if (mapping.path.empty() || mapping.path[0] != '/') continue;
    if (!modules.empty() && modules.back().path == mapping.path && mapping.offset != 0) {
      modules.back().end = mapping.end;
      continue;
    }
    // A module starts at file offset 0, where the ELF header is. Another offset here is a piece of
    // some file mapped on its own.
    if (mapping.offset != 0 || modules.size() == kMaxModules) continue;
    std::string build_id = ReadBuildId(mapping.path);
    if (build_id.empty()) continue;  // Not an ELF file, such as a font.
    modules.push_back({mapping.start, mapping.end, mapping.path, std::move(build_id)});
  }
  return modules;
}

// Translates the signal context's register array into the structure that ptrace fills for the
// other threads, so that PutContext can treat them alike. Registers that the array lacks, such as
// ds and es, stay 0.
user_regs_struct RegistersOf(const Request& request) {
  const auto* const r = request.registers;
  user_regs_struct registers = {};
  registers.r8 = r[REG_R8];
  registers.r9 = r[REG_R9];
  registers.r10 = r[REG_R10];
  registers.r11 = r[REG_R11];
  registers.r12 = r[REG_R12];
  registers.r13 = r[REG_R13];
  registers.r14 = r[REG_R14];
  registers.r15 = r[REG_R15];
  registers.rdi = r[REG_RDI];
  registers.rsi = r[REG_RSI];
  registers.rbp = r[REG_RBP];
  registers.rbx = r[REG_RBX];
  registers.rdx = r[REG_RDX];
  registers.rax = r[REG_RAX];
  registers.rcx = r[REG_RCX];
  registers.rsp = r[REG_RSP];
  registers.rip = r[REG_RIP];
  registers.eflags = r[REG_EFL];
  // One word packs three selectors of 16 bits each, cs lowest, then gs and fs: 0x33 means cs is
  // 0x33 and the other two are 0.
  const uint64_t segments = r[REG_CSGSFS];
  registers.cs = segments & 0xffff;
  registers.gs = (segments >> 16) & 0xffff;
  registers.fs = (segments >> 32) & 0xffff;
  registers.ss = 0x2b;
  return registers;
}

// The thread's id outside its namespace: the last field of "NSpid" is the id that it sees.
pid_t OutsideThreadId(pid_t pid, const std::vector<pid_t>& threads, pid_t inside) {
  for (const pid_t thread : threads) {
    const std::string status = ReadProcFile(pid, base::StringPrintf("task/%d/status", thread));
    const size_t line = status.find("\nNSpid:");
    if (line == std::string::npos) continue;
    const auto fields =
        base::Split(status.substr(line + 7, status.find('\n', line + 1) - line - 7), " \t");
    if (!fields.empty() && base::ParseInteger<pid_t>(fields.back()) == inside) return thread;
  }
  return inside;
}

std::vector<pid_t> ListThreads(pid_t pid) {
  std::vector<pid_t> threads;
  DIR* const folder = opendir(ProcPath(pid, "task").c_str());
  if (!folder) return threads;
  while (const dirent* entry = readdir(folder)) {
    // The entries "." and ".." are not numbers and drop out here.
    if (const auto id = base::ParseInteger<pid_t>(entry->d_name);
        id && threads.size() < kMaxThreads)
      threads.push_back(*id);
  }
  closedir(folder);
  return threads;
}

// Stops the thread and waits until it has stopped.
bool Seize(pid_t thread) {
  // Seizing attaches without stopping, so the interrupt has to follow. If it fails, the thread is
  // detached again, because callers detach just those for which this returned true.
  if (ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) != 0) return false;
  if (ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0) {
    ptrace(PTRACE_DETACH, thread, nullptr, nullptr);
    return false;
  }
  int status = 0;
  // Registers can be read only once the stop has been reported. Without __WALL, waitpid would pass
  // over threads whose end raises no SIGCHLD.
  while (waitpid(thread, &status, __WALL) < 0 && errno == EINTR) {
  }
  return true;
}

// Writes exactly kContextSize bytes in the record's fixed order, so fields cannot be moved or
// resized. The parts before the floating point state take 256 bytes and that state 512, which is
// where the 768 below comes from.
void PutContext(DumpBuffer& out, const Thread& thread) {
  const user_regs_struct& r = thread.registers;
  out.PutZeros(6 * sizeof(uint64_t));  // The home addresses of the register arguments.
  out.Put<uint32_t>(0x0010000b);       // AMD64 with control, integer and floating point parts.
  uint32_t mxcsr;
  // MXCSR sits at byte 24 of the FXSAVE area, and the record wants it here as well as inside that
  // area.
  memcpy(&mxcsr, thread.float_state + 24, sizeof mxcsr);
  out.Put<uint32_t>(mxcsr);
  for (const uint64_t segment : {r.cs, r.ds, r.es, r.fs, r.gs, r.ss})
    out.Put<uint16_t>(static_cast<uint16_t>(segment));
  out.Put<uint32_t>(static_cast<uint32_t>(r.eflags));
  out.PutZeros(6 * sizeof(uint64_t));  // Debug registers.
  for (const uint64_t value : {r.rax, r.rcx, r.rdx, r.rbx, r.rsp, r.rbp, r.rsi, r.rdi, r.r8, r.r9,
                               r.r10, r.r11, r.r12, r.r13, r.r14, r.r15, r.rip})
    out.Put<uint64_t>(value);
  out.PutBytes({reinterpret_cast<const char*>(thread.float_state), sizeof thread.float_state});
  out.PutZeros(kContextSize - 768);  // Vector registers and the rest, unknown here.
}

// Lays the dump out front to back: a 32-byte header, the streams with the data they point to, and
// the directory last. An offset has to be known before it is written, so stacks, contexts and
// names go in ahead of the lists that refer to them. It reads /proc as well, so the process must
// still be there and stopped.
std::string Serialize(pid_t pid, pid_t crashed, const Request& request,
                      const std::vector<Thread>& threads, const std::vector<Module>& modules) {
  DumpBuffer out;
  out.Put<uint32_t>(kSignature);
  out.Put<uint32_t>(kVersion);
  out.Put<uint32_t>(0);  // Stream count and directory, filled in at the end.
  out.Put<uint32_t>(0);
  out.Put<uint32_t>(0);  // Checksum.
  out.Put<uint32_t>(static_cast<uint32_t>(time(nullptr)));
  out.Put<uint64_t>(0);  // Flags.

  struct Stream {
    uint32_t type, size, offset;
  };
  std::vector<Stream> streams;
  // begin and end come in pairs and do not nest, as end sets the size of the newest stream. Data
  // that a stream merely points to must be put before begin, or it would count towards that size.
  const auto begin = [&](uint32_t type) {
    out.Align(8);
    streams.push_back({type, 0, out.offset()});
  };
  const auto end = [&] { streams.back().size = out.offset() - streams.back().offset; };

  // Both run parallel to `threads`: entry i holds the offsets for thread i, and later streams use
  // them again.
  std::vector<uint32_t> stack_at, context_at;
  for (const Thread& thread : threads) {
    out.Align(16);
    stack_at.push_back(out.offset());
    out.PutBytes(thread.stack);
    out.Align(16);
    context_at.push_back(out.offset());
    PutContext(out, thread);
  }
  begin(kThreadList);
  out.Put<uint32_t>(static_cast<uint32_t>(threads.size()));
  for (size_t i = 0; i < threads.size(); ++i) {
    out.Put<uint32_t>(static_cast<uint32_t>(threads[i].id));
    out.PutZeros(3 * sizeof(uint32_t));  // Suspend count, priority class, priority.
    out.Put<uint64_t>(0);                // Thread environment block.
    out.Put<uint64_t>(threads[i].stack_start);
    out.Put<uint32_t>(static_cast<uint32_t>(threads[i].stack.size()));
    // Size and offset together locate the stack bytes already written above. An entry takes 48
    // bytes with no padding between fields.
    out.Put<uint32_t>(stack_at[i]);
    out.Put<uint32_t>(kContextSize);
    out.Put<uint32_t>(context_at[i]);
  }
  end();

  std::vector<uint32_t> name_at, record_at;
  for (const Module& module : modules) {
    name_at.push_back(out.PutString(module.path));
    out.Align(4);
    record_at.push_back(out.offset());
    out.Put<uint32_t>(kElfBuildIdSignature);
    out.PutBytes(module.build_id);
  }
  begin(kModuleList);
  out.Put<uint32_t>(static_cast<uint32_t>(modules.size()));
  for (size_t i = 0; i < modules.size(); ++i) {
    out.Put<uint64_t>(modules[i].base);
    out.Put<uint32_t>(static_cast<uint32_t>(modules[i].end - modules[i].base));
    out.Put<uint32_t>(0);  // Checksum.
    out.Put<uint32_t>(0);  // Time stamp.
    out.Put<uint32_t>(name_at[i]);
    out.Put<uint32_t>(0xfeef04bd);  // The version record's signature, and nothing in it.
    // With the signature these zeros fill the fixed 52-byte version record; fewer would shift the
    // fields after it.
    out.PutZeros(12 * sizeof(uint32_t));
    // The 4 is the record's own signature: a 20-byte build id gives a size of 24.
    out.Put<uint32_t>(static_cast<uint32_t>(4 + modules[i].build_id.size()));
    out.Put<uint32_t>(record_at[i]);
    out.PutZeros(2 * sizeof(uint32_t) + 2 * sizeof(uint64_t));  // No misc record, reserved.
  }
  end();

  // Lists the same stack bytes once more by address, for readers that look memory up there. The
  // offsets point at the copies made for the threads, so nothing is stored twice.
  begin(kMemoryList);
  out.Put<uint32_t>(static_cast<uint32_t>(threads.size()));
  for (size_t i = 0; i < threads.size(); ++i) {
    out.Put<uint64_t>(threads[i].stack_start);
    out.Put<uint32_t>(static_cast<uint32_t>(threads[i].stack.size()));
    out.Put<uint32_t>(stack_at[i]);
  }
  end();

  size_t crashed_index = 0;
  for (size_t i = 0; i < threads.size(); ++i)
    if (threads[i].id == crashed) crashed_index = i;
  begin(kException);
  out.Put<uint32_t>(static_cast<uint32_t>(crashed));
  out.Put<uint32_t>(0);
  out.Put<uint32_t>(static_cast<uint32_t>(request.signal));
  out.Put<uint32_t>(static_cast<uint32_t>(request.code));
  out.Put<uint64_t>(0);  // No nested record.
  out.Put<uint64_t>(request.address);
  out.Put<uint32_t>(0);  // No parameters.
  out.Put<uint32_t>(0);
  out.PutZeros(15 * sizeof(uint64_t));
  out.Put<uint32_t>(kContextSize);
  // Points at the context already written with the threads. With no threads there is none, and
  // indexing would run past the end of an empty vector.
  out.Put<uint32_t>(threads.empty() ? 0 : context_at[crashed_index]);
  end();

  utsname system = {};
  uname(&system);
  const uint32_t version_at =
      out.PutString(std::string(system.release) + " " + system.version + " " + system.machine);
  begin(kSystemInfo);
  out.Put<uint16_t>(kArchitectureAmd64);
  out.Put<uint16_t>(6);  // Processor level and revision.
  out.Put<uint16_t>(0);
  // The field is a single byte, so 300 processors are recorded as 255 instead of wrapping to 44.
  out.Put<uint8_t>(static_cast<uint8_t>(std::min(sysconf(_SC_NPROCESSORS_ONLN), 255L)));
  out.Put<uint8_t>(1);                 // A workstation.
  out.PutZeros(3 * sizeof(uint32_t));  // Major, minor and build numbers.
  out.Put<uint32_t>(kPlatformLinux);
  out.Put<uint32_t>(version_at);
  out.Put<uint16_t>(0);
  out.Put<uint16_t>(0);
  out.PutZeros(6 * sizeof(uint32_t));  // Processor features.
  end();

  begin(kMiscInfo);
  out.Put<uint32_t>(24);  // The record's size.
  out.Put<uint32_t>(1);   // It has the process id.
  out.Put<uint32_t>(static_cast<uint32_t>(pid));
  out.PutZeros(3 * sizeof(uint32_t));
  end();

  // These streams are the files' raw bytes. One that cannot be read becomes a stream of size 0,
  // and the dump goes on.
  for (const auto& [type, name] : {std::pair{kLinuxStatus, "status"},
                                   {kLinuxCommandLine, "cmdline"},
                                   {kLinuxAuxv, "auxv"},
                                   {kLinuxMaps, "maps"}}) {
    begin(type);
    out.PutBytes(ReadProcFile(pid, name));
    end();
  }

  out.Align(8);
  const uint32_t directory_at = out.offset();
  for (const Stream& stream : streams) {
    out.Put<uint32_t>(stream.type);
    out.Put<uint32_t>(stream.size);
    out.Put<uint32_t>(stream.offset);
  }
  // The count and the directory's offset are the header's third and fourth words, at bytes 8 and
  // 12, and are known only now.
  out.PutAt<uint32_t>(8, static_cast<uint32_t>(streams.size()));
  out.PutAt<uint32_t>(12, directory_at);
  return out.bytes();
}

}  // namespace

bool WriteMinidump(pid_t pid, const Request& request, const std::filesystem::path& path) {
  const std::vector<pid_t> ids = ListThreads(pid);
  const pid_t crashed = OutsideThreadId(pid, ids, request.thread);
  std::vector<Thread> threads;
  for (const pid_t id : ids) {
    // A thread may have ended since it was listed. Only seized ones enter `threads`, which the
    // detach loop at the end relies on.
    if (!Seize(id)) continue;
    Thread& thread = threads.emplace_back();
    thread.id = id;
    ptrace(PTRACE_GETREGS, id, nullptr, &thread.registers);
    user_fpregs_struct float_state;
    if (ptrace(PTRACE_GETFPREGS, id, nullptr, &float_state) == 0)
      memcpy(thread.float_state, &float_state, sizeof thread.float_state);
    if (id == crashed) {
      // Its registers now are those of the handler; the fault's are in the request.
      thread.registers = RegistersOf(request);
      memcpy(thread.float_state, request.float_state, sizeof thread.float_state);
    }
  }

  const std::vector<Mapping> mappings = ReadMappings(pid);
  if (const base::ScopedFd memory(open(ProcPath(pid, "mem").c_str(), O_RDONLY | O_CLOEXEC));
      memory) {
    for (Thread& thread : threads) {
      // Stacks grow downwards, so copying upwards from here takes the innermost frames first and
      // then their callers. The red zone is included: rsp 0x7000 starts the copy at 0x6f80.
      const uint64_t top = thread.registers.rsp - kRedZone;
      for (const Mapping& mapping : mappings) {
        if (top < mapping.start || top >= mapping.end) continue;
        thread.stack_start = top;
        // Stops at the mapping's end if that is nearer than 32 KiB: with 0x1000 bytes left, just
        // those are read.
        thread.stack.resize(std::min(mapping.end, top + kStackBytes) - top);
        const ssize_t read =
            pread(memory.get(), thread.stack.data(), thread.stack.size(), static_cast<off_t>(top));
        // A short read keeps what arrived, and a failed one leaves the stack empty; the thread's
        // registers are still dumped.
        thread.stack.resize(read > 0 ? read : 0);
        break;
      }
    }
  }
  const std::vector<Module> modules = FindModules(mappings);
  const std::string dump = Serialize(pid, crashed, request, threads, modules);
  for (const Thread& thread : threads) ptrace(PTRACE_DETACH, thread.id, nullptr, nullptr);

  // Nothing could be seized, so no file is made for a dump without threads.
  if (threads.empty()) return false;
  // O_EXCL refuses a name that exists already, so an earlier dump is not overwritten. Stacks can
  // hold private data, hence a mode that admits the owner alone.
  const base::ScopedFd file(
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  return file && base::WriteAll(file.get(), dump);
}

}  // namespace os::crash
