/*
 * Checks how messages are read from and written to their wire form, a JSON array of type number,
 * parameters and binaries. A binary value travels outside the parameters: it leaves a null in its
 * place and is listed as the path to that place with its bytes in Base64. Small helpers build and
 * read such texts, so each case shows only the part that it varies.
 */
#include "ostrel/common/api/api_messages.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

std::string Wire(int type, const std::string& parameters, const std::string& binaries = "[]") {
  return "[" + std::to_string(type) + "," + parameters + "," + binaries + "]";
}

std::optional<HostMessage> Read(const std::string& text) {
  return ReadHostMessage(base::ParseJson(text).value_or(nullptr));
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ApiMessages, ReadsBinariesIntoTheirPlaces) {
  // The path [1,1,"k"] leads to the second parameter, its second element and there to the key k,
  // where the null is replaced. AP8= is Base64 for the bytes 0 and 255.
  const auto message = Read(Wire(0x2B001A, R"(["c",[1,{"k":null}]])", R"([[[1,1,"k"],"AP8="]])"));
  ASSERT_TRUE(message);
  const auto& sync = std::get<OstrelViewHostMsg_Message_Sync>(*message);
  EXPECT_EQ(sync.channel, "c");
  EXPECT_EQ(sync.arguments, (base::ListValue{1, {{"k", base::Value::binary({0, 255})}}}));
}

TEST(ApiMessages, WritesBinariesBesideTheParameters) {
  EXPECT_EQ(WriteMessage({true, "c", {}}).dump(), Wire(0x2B0023, R"([true,"c",[]])"));
  EXPECT_EQ(WriteMessage(OstrelViewMsg_Message_Shared{"c", {{"k", base::Value::binary({0, 255})}}})
                .dump(),
            Wire(0x2B0027, R"(["c",{"k":null}])", R"([[[1,"k"],"AP8="]])"));
}

TEST(ApiMessages, RefusesWhatIsMalformed) {
  constexpr int kType = OstrelViewHostMsg_Message::kType;
  // A hundred nested arrays are still read while 101 are refused below, which pins the limit from
  // both sides.
  EXPECT_TRUE(Read(Wire(kType, R"(["c",)" + Nested(100) + "]")));

  // The null at [1,0] is the one place here that can take a binary. The last paths miss it: [1,1]
  // leads to the number 1, [1,4000000000] past the array's end, and [1,0,"k"] on through the null.
  const std::string valid = R"(["c",[null,1]])";
  for (const std::string& text : {
           std::string(),
           std::string("{}"),
           std::string("[1e999,[],[]]"),
           Wire(OstrelViewMsg_Message::kType, R"([true,"c",[]])"),
           Wire(kType, R"(["c"])"),
           Wire(kType, R"([1,[]])"),
           Wire(kType, R"(["c",{}])"),
           Wire(kType, R"({"a":"c","b":[]})"),
           Wire(kType, R"(["c",)" + Nested(101) + "]"),
           Wire(kType, R"(["c",)" + Nested(200'000) + "]"),
           Wire(kType, valid, "null"),
           Wire(kType, valid, "[1]"),
           Wire(kType, valid, R"([[[],"AA=="]])"),
           Wire(kType, valid, R"([[[1,0],"!"]])"),
           Wire(kType, valid, R"([[[1,1],"AA=="]])"),
           Wire(kType, valid, R"([[[1,4000000000],"AA=="]])"),
           Wire(kType, valid, R"([[[1,0,"k"],"AA=="]])"),
       }) {
    EXPECT_FALSE(Read(text)) << text.substr(0, 80);
  }
}

}  // namespace
}  // namespace ostrel
