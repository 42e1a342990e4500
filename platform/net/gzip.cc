/*
 * Inflates a gzip buffer in memory, adding 64 KiB of room a round until zlib reports an end or an
 * error, or the output reaches 64 MiB.
 */
#include "platform/net/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

namespace net {

std::optional<std::string> Gunzip(std::string_view compressed) {
  constexpr size_t kStep = 64 * 1024;
  constexpr size_t kMaxSize = 1024 * kStep;
  constexpr int kGzipFormat = 16;

  z_stream stream{.next_in = reinterpret_cast<const Bytef*>(compressed.data()),
                  .avail_in = static_cast<uInt>(compressed.size())};
  std::string bytes;
  int status = inflateInit2(&stream, MAX_WBITS + kGzipFormat);
  while (status == Z_OK && bytes.size() < kMaxSize) {
    bytes.resize(stream.total_out + kStep);
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data() + stream.total_out);
    stream.avail_out = kStep;
    status = inflate(&stream, Z_NO_FLUSH);
  }
  bytes.resize(stream.total_out);
  inflateEnd(&stream);
  // Z_OK here means that the size limit stopped the loop; truncated input ends in Z_BUF_ERROR.
  return status == Z_STREAM_END ? std::optional(std::move(bytes)) : std::nullopt;
}

}  // namespace net
