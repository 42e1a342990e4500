#include <gtest/gtest.h>

#include "ostrel/common/vexbind_converters/value_converter.h"
#include "script_test.h"
#include "vexbind/nullable.h"
#include "vexbind/wrappable.h"

namespace vexbind {
namespace {

class Counter : public Wrappable<Counter> {
 public:
  static constexpr char kClassName[] = "Counter";
  static inline int alive = 0;

  static void BuildPrototype(ObjectTemplateBuilder& prototype) {
    prototype.MakeDestroyable().SetMethod("add", &Counter::Add).SetMethod("run", &Counter::Run);
  }

  static std::unique_ptr<Counter> New() { return std::make_unique<Counter>(); }

  Counter() { ++alive; }
  ~Counter() override { --alive; }

 private:
  int Add(int step, std::optional<bool> twice) { return total_ += twice == true ? 2 * step : step; }

  int Run(const std::function<void()>& callback) {
    callback();
    return alive;
  }

  int total_ = 0;
};

class Other : public Wrappable<Other> {
 public:
  static constexpr char kClassName[] = "Other";
  static void BuildPrototype(ObjectTemplateBuilder& prototype) { prototype.MakeDestroyable(); }
};

constexpr char kNotAFunction[] = "Not a function";
constexpr char kNotACounter[] = "Not a counter";

class VexbindTest : public ScriptTest {
 protected:
  VexbindTest() {
    const v8::HandleScope handles(isolate());
    Dictionary(isolate(), environment_.context()->Global())
        .Set("Counter", Counter::GetConstructor(isolate()))
        .Set("Other", Other::GetConstructor(isolate()))
        .Set("other", Other::Init(isolate(), std::make_unique<Other>()))
        .Set("once", std::function([](int value) { return value + 1; }))
        .SetMethod("take", [](Counter&) { return "taken"; })
        .SetMethod("call", [](Nullable<std::function<int()>, kNotAFunction, Error> function,
                              int then) { return function.value ? function.value() + then : then; })
        .SetMethod("count",
                   [](Nullable<Handle<Counter>, kNotACounter> counter) {
                     return counter.value ? "counter" : "none";
                   })
        .SetMethod("runTasks", [this] { tasks_->RunAll(); })
        .SetMethod("toJson", [](const base::Value& value) { return base::ToJson(value); })
        .SetMethod("fromJson", [](std::string_view text) { return base::ParseJson(text); });
  }
};

std::string ConversionFailure(int index, const std::string& detail) {
  return "TypeError: Error processing argument at index " + std::to_string(index) +
         ", conversion failure from " + detail;
}

TEST_F(VexbindTest, ConvertsArgumentsStrictly) {
  ExpectResults({
      {"new Counter().add(2, true, 'surplus')", "4"},
      {"new Counter().add(2, 1)", "2"},
      {"new Counter().add()", "TypeError: Insufficient number of arguments."},
      {"new Counter().add('a')", ConversionFailure(0, "a")},
      {"new Counter().add(1.5)", ConversionFailure(0, "1.5")},
      {"new Counter().add(2 ** 31)", ConversionFailure(0, "2147483648")},
      {"new Counter().add(NaN)", ConversionFailure(0, "NaN")},
      {"take(new (class extends Counter {}))", "taken"},
      {"take(other)", ConversionFailure(0, "#<Other>")},
      {"take(Object.create(new Counter))", ConversionFailure(0, "#<Counter>")},
  });
}

TEST_F(VexbindTest, TakesNullForNone) {
  ExpectResults({
      {"call(() => 1, 2)", "3"},
      {"call(null, 2)", "2"},
      {"call(null)", "TypeError: Insufficient number of arguments."},
      {"call()", "Error: Not a function"},
      {"call(undefined, 2)", "Error: Not a function"},
      {"call({}, 2)", "Error: Not a function"},
      {"count(new Counter)", "counter"},
      {"count(null)", "none"},
      {"count(undefined)", "TypeError: Not a counter"},
      {"count(other)", "TypeError: Not a counter"},
      {"c = new Counter; c.destroy(); count(c)", "TypeError: Not a counter"},
  });
}

TEST_F(VexbindTest, ChecksTheReceiver) {
  ExpectResults({
      {"Counter.prototype.add.call({}, 1)", "Error: Object has been destroyed"},
      {"Counter.prototype.add.call(other, 1)", "TypeError: Illegal invocation"},
      {"Counter.prototype.destroy.call(other)", "TypeError: Illegal invocation"},
      {"[other.isDestroyed(), new Other().isDestroyed()]", "false,true"},
      {"c = new Counter; c.destroy(); c.destroy(); c.add(1)", "Error: Object has been destroyed"},
  });
}

TEST_F(VexbindTest, KeepsADestroyedObjectUntilItsCallHasReturned) {
  EXPECT_EQ(Run("c = new Counter; c.run(() => { c.destroy(); runTasks() })"), "1");
  tasks_->RunAll();
  EXPECT_EQ(Counter::alive, 0);
}

TEST_F(VexbindTest, DeletesACollectedObject) {
  Run("kept = new Counter; void new Counter");
  isolate()->LowMemoryNotification();
  tasks_->RunAll();
  EXPECT_EQ(Counter::alive, 1);
}

TEST_F(VexbindTest, CallbacksCrossBothWays) {
  ExpectResults({
      {"new Counter().run(() => { throw 'thrown' })", "thrown"},
      {"once(1)", "2"},
      {"once(1)", "Error: callback can only be called for once"},
  });
}

TEST_F(VexbindTest, ConvertsValueTrees) {
  Run("nest = (depth) => depth ? [nest(depth - 1)] : 1");
  ExpectResults({
      {"toJson([1, , undefined, NaN, 2 ** 31, new Date(0)])",
       R"([1,null,0.0,2147483648.0,"1970-01-01T00:00:00.000Z"])"},
      {"toJson({a: undefined, b() {}, 'c.d': 1, 2: 3, get e() { throw 1 }})",
       R"({"2":3,"c.d":1,"e":null})"},
      {"a = {}; b = [a, a]; a.b = b; toJson(b)", R"([{"b":null},{"b":null}])"},
      {"[99, 100].map((depth) => toJson(nest(depth)).replace(/\\W/g, ''))", "1,null"},
      {"toJson(undefined)", ConversionFailure(0, "undefined")},
      {R"(Object.keys(fromJson('{"b": 1, "__proto__": {}}')))", "__proto__,b"},
  });
}

}  // namespace
}  // namespace vexbind
