#include "vexbind/arguments.h"

namespace vexbind {

v8::Local<v8::Value> Arguments::PeekNext() const {
  return next_ < Length() ? info_[next_] : v8::Local<v8::Value>();
}

TypeError Arguments::ConversionError() const {
  if (next_ >= Length()) return TypeError("Insufficient number of arguments.");

  const auto detail = PeekNext()->ToDetailString(isolate()->GetCurrentContext());
  return TypeError("Error processing argument at index " + std::to_string(first_index_ + next_) +
                   ", conversion failure from " +
                   ConvertFromV8<std::string>(isolate(), detail.FromMaybe(v8::Local<v8::String>()))
                       .value_or(""));
}

}  // namespace vexbind
