// Writes a copy of libnode whose references to its own functions and data are bound already.
//
//   bind_libnode IN OUT EXECUTABLE
//
// Debian links libnode so that each of its 58,000 references to symbols of its own is looked up
// by name at every start, through every library that the executable loads first: 12 ms before
// main(). The only objects that come before libnode in the loader's search are the executable and
// what is preloaded, so a reference binds to libnode's own definition unless the executable
// defines the symbol too, as it does for the functions of Node's that it stands in for and for
// template code that both instantiated. The copy binds the others in place, as a relative
// relocation, and leaves to the loader those that the executable exports, thread-local symbols
// and indirect functions.

#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Far above libnode's 47 MB and the executable's 520 MB with the sanitizers.
constexpr size_t kMaxFileSize = size_t{2} << 30;
constexpr size_t kWritePiece = 64 << 10;

class Image {
 public:
  static std::optional<Image> Read(const std::filesystem::path& path, std::string& error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code) ||
        std::filesystem::file_size(path, code) > kMaxFileSize) {
      error = path.string() + ": not a regular file of at most 2 GB";
      return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    Image image;
    image.bytes_.assign(std::istreambuf_iterator<char>(in), {});
    const auto* const header = image.At<Elf64_Ehdr>(0);
    if (!in || !header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_ident[EI_DATA] != ELFDATA2LSB ||
        header->e_machine != EM_X86_64 || header->e_shentsize != sizeof(Elf64_Shdr)) {
      error = path.string() + ": not an x86-64 ELF file";
      return std::nullopt;
    }
    return image;
  }

  template <typename T>
  T* At(uint64_t offset, uint64_t count = 1) {
    if (offset > bytes_.size() || count > (bytes_.size() - offset) / sizeof(T)) return nullptr;
    return reinterpret_cast<T*>(bytes_.data() + offset);
  }

  std::span<Elf64_Shdr> Sections() {
    const auto* const header = At<Elf64_Ehdr>(0);
    Elf64_Shdr* const sections = At<Elf64_Shdr>(header->e_shoff, header->e_shnum);
    return sections ? std::span(sections, header->e_shnum) : std::span<Elf64_Shdr>();
  }

  template <typename T>
  std::span<T> Entries(const Elf64_Shdr& section) {
    if (section.sh_entsize != sizeof(T)) return {};
    T* const entries = At<T>(section.sh_offset, section.sh_size / sizeof(T));
    return entries ? std::span(entries, section.sh_size / sizeof(T)) : std::span<T>();
  }

  std::optional<std::string_view> Name(const Elf64_Shdr& strings, uint32_t offset) {
    if (offset >= strings.sh_size) return std::nullopt;
    const char* const start = At<char>(strings.sh_offset + offset, strings.sh_size - offset);
    if (!start) return std::nullopt;
    const size_t length = strnlen(start, strings.sh_size - offset);
    if (length == strings.sh_size - offset) return std::nullopt;
    return std::string_view(start, length);
  }

  // The dynamic symbols, and the section of their names.
  std::optional<std::pair<std::span<Elf64_Sym>, Elf64_Shdr>> DynamicSymbols() {
    const std::span<Elf64_Shdr> sections = Sections();
    for (const Elf64_Shdr& section : sections) {
      if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) continue;
      return std::pair(Entries<Elf64_Sym>(section), sections[section.sh_link]);
    }
    return std::nullopt;
  }

  const std::vector<char>& bytes() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

bool IsDefined(const Elf64_Sym& symbol) { return symbol.st_shndx != SHN_UNDEF; }

std::optional<std::set<std::string, std::less<>>> ExportedNames(Image& image) {
  const auto symbols = image.DynamicSymbols();
  if (!symbols) return std::nullopt;
  std::set<std::string, std::less<>> names;
  for (const Elf64_Sym& symbol : symbols->first) {
    if (!IsDefined(symbol)) continue;
    const auto name = image.Name(symbols->second, symbol.st_name);
    if (!name) return std::nullopt;
    names.emplace(*name);
  }
  return names;
}

// Whether the loader would bind a reference to `symbol` to this library's own definition.
bool BindsHere(const Elf64_Sym& symbol, std::string_view name,
               const std::set<std::string, std::less<>>& exported) {
  const unsigned char type = ELF64_ST_TYPE(symbol.st_info);
  const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
  if (!IsDefined(symbol) || symbol.st_shndx == SHN_ABS) return false;
  if (type != STT_FUNC && type != STT_OBJECT && type != STT_NOTYPE) return false;
  if (binding != STB_GLOBAL && binding != STB_WEAK) return false;
  return !exported.contains(name);
}

int Fail(const std::string& error) {
  std::fprintf(stderr, "bind_libnode: %s\n", error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: bind_libnode IN OUT EXECUTABLE");
  std::string error;
  std::optional<Image> library = Image::Read(argv[1], error);
  if (!library) return Fail(error);
  std::optional<Image> executable = Image::Read(argv[3], error);
  if (!executable) return Fail(error);
  const auto exported = ExportedNames(*executable);
  if (!exported) return Fail(std::string(argv[3]) + ": no readable dynamic symbols");
  const auto symbols = library->DynamicSymbols();
  if (!symbols) return Fail(std::string(argv[1]) + ": no dynamic symbols");

  size_t bound = 0;
  size_t left = 0;
  for (const Elf64_Shdr& section : library->Sections()) {
    if (section.sh_type != SHT_RELA) continue;
    for (Elf64_Rela& relocation : library->Entries<Elf64_Rela>(section)) {
      const uint32_t type = ELF64_R_TYPE(relocation.r_info);
      const uint32_t index = ELF64_R_SYM(relocation.r_info);
      if (type != R_X86_64_64 && type != R_X86_64_GLOB_DAT && type != R_X86_64_JUMP_SLOT) continue;
      if (index == 0) continue;
      if (index >= symbols->first.size()) return Fail("a relocation names no symbol");
      const Elf64_Sym& symbol = symbols->first[index];
      const auto name = library->Name(symbols->second, symbol.st_name);
      if (!name) return Fail("a symbol has no name");
      if (!BindsHere(symbol, *name, *exported)) {
        ++left;
        continue;
      }
      // Only R_X86_64_64 adds its addend to the symbol's address.
      const int64_t addend = type == R_X86_64_64 ? relocation.r_addend : 0;
      relocation.r_info = ELF64_R_INFO(0, R_X86_64_RELATIVE);
      relocation.r_addend = static_cast<int64_t>(symbol.st_value) + addend;
      ++bound;
    }
  }
  if (bound == 0) return Fail(std::string(argv[1]) + ": nothing to bind");

  // Renamed into place, so that a process that has the old file mapped keeps it.
  const std::filesystem::path out = argv[2];
  const std::filesystem::path written = out.string() + ".new";
  {
    // In small pieces: the page cache keeps what one large write brought in large folios, which
    // a process that maps the library then holds whole, some 13 MB more of memory for libnode.
    std::ofstream file(written, std::ios::binary | std::ios::trunc);
    const std::vector<char>& bytes = library->bytes();
    for (size_t at = 0; at < bytes.size() && file; at += kWritePiece) {
      file.write(bytes.data() + at,
                 static_cast<std::streamsize>(std::min(kWritePiece, bytes.size() - at)));
      file.flush();
    }
    if (!file) return Fail(written.string() + ": cannot be written");
  }
  std::error_code code;
  std::filesystem::rename(written, out, code);
  if (code) return Fail(out.string() + ": " + code.message());
  std::printf("bind_libnode: bound %zu references, left %zu to the loader\n", bound, left);
  return 0;
}
