/*
 * Writes compiled scripts into one string and reads them back. The layout is a magic line, a
 * count, an id and data for each script, each with its length in front, and a SHA-256 digest of
 * everything before it. Decoding checks the digest before it parses, and gives either the full
 * list or nothing.
 */
#include "ostrel/common/code_cache_file.h"

#include "platform/base/crypto.h"

namespace ostrel {
namespace {

constexpr std::string_view kMagic = "halvek code cache 1\n";
constexpr size_t kDigestSize = 32;
constexpr size_t kMaxScripts = 4096;
constexpr size_t kMaxIdSize = 1024;

// Writes the low 32 bits, lowest byte first: 300 becomes 2C 01 00 00.
void AppendSize(std::string& out, size_t size) {
  for (int byte = 0; byte < 4; ++byte) out += static_cast<char>(size >> 8 * byte);
}

std::optional<size_t> TakeSize(std::string_view& in) {
  if (in.size() < 4) return std::nullopt;
  size_t size = 0;
  // Without the cast to uint8_t, a byte of 0x80 or more could be sign-extended where char is
  // signed, setting all higher bits.
  for (int byte = 0; byte < 4; ++byte) size |= size_t{static_cast<uint8_t>(in[byte])} << 8 * byte;
  in.remove_prefix(4);
  return size;
}

std::optional<std::string_view> TakeSized(std::string_view& in, size_t most) {
  const std::optional<size_t> size = TakeSize(in);
  if (!size || *size > most || *size > in.size()) return std::nullopt;
  const std::string_view taken = in.substr(0, *size);
  in.remove_prefix(*size);
  return taken;
}

}  // namespace

// For DecodeCodeCache to accept the result, the list must keep within its limits and hold no empty
// id or data.
std::string EncodeCodeCache(std::span<const CompiledScript> scripts) {
  std::string out(kMagic);
  AppendSize(out, scripts.size());
  for (const CompiledScript& script : scripts) {
    AppendSize(out, script.id.size());
    out += script.id;
    AppendSize(out, script.data.size());
    out.append(script.data.begin(), script.data.end());
  }
  return out + base::Sha256(out);
}

std::optional<std::vector<CompiledScript>> DecodeCodeCache(std::string_view file) {
  // The minimum is 20 + 4 + 32 = 56 bytes, a file with no scripts. It also keeps the subtraction
  // below from wrapping.
  if (file.size() > kMaxCodeCacheSize || file.size() < kMagic.size() + 4 + kDigestSize ||
      !file.starts_with(kMagic))
    return std::nullopt;
  std::string_view body = file.substr(0, file.size() - kDigestSize);
  if (base::Sha256(body) != file.substr(body.size())) return std::nullopt;

  body.remove_prefix(kMagic.size());
  const std::optional<size_t> count = TakeSize(body);
  if (!count || *count > kMaxScripts) return std::nullopt;

  std::vector<CompiledScript> scripts;
  for (size_t i = 0; i < *count; ++i) {
    const std::optional<std::string_view> id = TakeSized(body, kMaxIdSize);
    const std::optional<std::string_view> data = id ? TakeSized(body, body.size()) : std::nullopt;
    if (!data || id->empty() || data->empty()) return std::nullopt;
    scripts.push_back({std::string(*id), std::vector<uint8_t>(data->begin(), data->end())});
  }
  // The count must account for every byte; leftovers refuse the file.
  if (!body.empty()) return std::nullopt;
  return scripts;
}

}  // namespace ostrel
