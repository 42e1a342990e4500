/*
 * Reads window texts and pixels over an X connection of its own. Open() connects and picks the
 * root of the display's default screen, and the object closes the connection when it goes. Each
 * read waits for the server, and a failure comes back as an empty result rather than an error.
 */
#include "platform/ui/linux/x11_capture_connection.h"

#include <cstring>

#include "platform/ui/linux/x11.h"

namespace ui::x11 {
namespace {

constexpr int kBitsPerPixel = 32;

// Depth is not storage size: pixels of depth 24 are commonly stored in 32 bits. Accepting only
// 32-bit pixels, 32-bit row padding and low byte first lets GetImage() copy rows as they are, with
// no gaps between them.
bool HasPixelsOf32Bits(const xcb_setup_t* setup, uint8_t depth) {
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
       xcb_format_next(&formats)) {
    if (formats.data->depth == depth) {
      return formats.data->bits_per_pixel == kBitsPerPixel &&
             formats.data->scanline_pad == kBitsPerPixel &&
             setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    }
  }
  return false;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string utf8;
  // The type must be unsigned, or bytes from 0x80 up could be negative and pass for ASCII. Latin-1
  // codes equal the Unicode ones, so two bytes always suffice: 0xE9 becomes 0xC3 0xA9.
  for (const unsigned char c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

}  // namespace

std::unique_ptr<CaptureConnection> CaptureConnection::Open() {
  int screen_number = 0;
  xcb_connection_t* const connection = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection)) {
    // xcb_connect() returns an object even when it fails, and that too has to be released.
    xcb_disconnect(connection);
    return nullptr;
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
  return std::unique_ptr<CaptureConnection>(new CaptureConnection(connection, screens.data->root));
}

CaptureConnection::~CaptureConnection() { xcb_disconnect(connection_); }

xcb_atom_t CaptureConnection::Atom(std::string_view name) const {
  const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, false, name.size(), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<std::string> CaptureConnection::GetText(xcb_window_t window,
                                                      std::string_view name) const {
  // Units of four bytes: at most 4096 bytes of text are read, and the rest is cut off.
  constexpr uint32_t kMaxWords = 1024;
  const xcb_atom_t utf8 = Atom("UTF8_STRING");
  const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, false, window, Atom(name), XCB_ATOM_ANY, 0, kMaxWords),
      nullptr));
  if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE) return std::nullopt;
  const std::string_view text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
  // The type decides the encoding. Were the lookup of UTF8_STRING to fail, utf8 would be
  // XCB_ATOM_NONE, which the test above has already ruled out as a type.
  if (reply->type == utf8) return std::string(text);
  if (reply->type == XCB_ATOM_STRING) return Latin1ToUtf8(text);
  return std::nullopt;
}

std::optional<DesktopFrame> CaptureConnection::GetImage(xcb_drawable_t drawable,
                                                        const gfx::Rect& rect) const {
  if (rect.IsEmpty()) return std::nullopt;
  // The server does not clip: a rectangle that reaches outside the drawable is an error, so there
  // is no reply and the result is empty.
  const Owned<xcb_get_image_reply_t> reply(
      xcb_get_image_reply(connection_,
                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, rect.x,
                                        rect.y, rect.width, rect.height, ~0u),
                          nullptr));
  if (!reply || !HasPixelsOf32Bits(xcb_get_setup(connection_), reply->depth)) {
    return std::nullopt;
  }
  // A rectangle of 100 by 50 has a stride of 400 and takes 20000 bytes.
  const int stride = rect.width * kBitsPerPixel / 8;
  const size_t bytes = static_cast<size_t>(stride) * rect.height;
  // Keeps the copy below from reading past the end of a reply shorter than expected.
  if (static_cast<size_t>(xcb_get_image_data_length(reply.get())) < bytes) return std::nullopt;
  const uint8_t* const data = xcb_get_image_data(reply.get());
  return DesktopFrame{
      .size = rect.size(), .stride = stride, .pixels = std::vector<uint8_t>(data, data + bytes)};
}

}  // namespace ui::x11
