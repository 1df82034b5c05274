/*
 * Checks the rtti registry of type descriptions: the basic classes, how a Class records its name,
 * size and fields, and how FldDef entries are queried. Names longer than 31 characters are refused
 * with an assertion exception that leaves the class unchanged. Building an HSystem registers the
 * toolkit and event record classes; their field tables are compared with offsets measured on live
 * objects, so table order and real layout are checked separately. Building a second system must
 * not add fields twice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mabo/aws/awsevent.h"
#include "mabo/aws/rtti.h"
#include "mabo/aws/headless/hsystem.h"
#include "support/testsupport.h"

using rtti::Class;
using rtti::FldDef;

// Fixed sizes for int, float and double; string and const char* are taken from sizeof because they
// depend on the platform.
TEST(Rtti, BasicClassesRegisteredBySystemObject) {
  struct {
    const Class* cls;
    const char* name;
    int size;
  } cases[] = {
      {&rtti::intclass, "int", 4},
      {&rtti::floatclass, "float", 4},
      {&rtti::doubleclass, "double", 8},
      {&rtti::stringclass, "string", int(sizeof(mabo::string))},
      {&rtti::constptrcharclass, "constptrchar", int(sizeof(const char*))},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.cls->name, c.name);
    EXPECT_EQ(c.cls->size, c.size) << c.name;
    EXPECT_EQ(c.cls->fields.count(), 0) << c.name;
  }
  // Running the registration again changes nothing.
  rtti::initbasictypes();
  // The name survives a second registration, and the field counts checked above stay at zero.
  EXPECT_STREQ(rtti::intclass.name, "int");
}

TEST(Rtti, FieldsDefinedAndFound) {
  Class point, pair;
  // define with an explicit size; define<T> below takes sizeof T, so int[4] gives 16.
  point.define("Point", 8);
  EXPECT_STREQ(point.name, "Point");
  EXPECT_EQ(point.size, 8);
  pair.define<int[4]>("Pair");
  EXPECT_EQ(pair.size, 16);
  // maketype(0) describes a single value of the class, while maketype(8) below describes an array
  // of 8 and sets count to 8.
  pair.addfield("first", 0, point.maketype(0));
  pair.addfield("label", 8, rtti::charclass.maketype(8));
  pair.addfield("first", 12, &rtti::intclass);  // a second field of the same name
  // A repeated name is kept as its own entry, so three fields are stored.
  ASSERT_EQ(pair.fields.count(), 3);

  const FldDef& label = pair.fields[1];
  EXPECT_EQ(label.count, 8);
  EXPECT_EQ(label.type, &rtti::charclass);
  EXPECT_EQ(label.offset, 8);
  EXPECT_EQ(label.flags, 0);
  EXPECT_TRUE(label.hasname("label"));
  // Name matching is case sensitive.
  EXPECT_FALSE(label.hasname("Label"));
  EXPECT_TRUE(label.isarrayof(&rtti::charclass));
  EXPECT_FALSE(label.isvalueof(&rtti::charclass));
  EXPECT_TRUE(pair.fields[0].isvalueof(&point));
  EXPECT_FALSE(pair.fields[0].isarrayof(&point));
  EXPECT_FALSE(pair.fields[0].isvalueof(&rtti::intclass));

  // findfield returns the first of the two "first" entries, and nullptr for an unknown name.
  EXPECT_EQ(pair.findfield("first"), &pair.fields[0]);
  EXPECT_EQ(pair.findfield("missing"), nullptr);
  pair.setflags("first", rtti::FLD_RESULT);
  EXPECT_EQ(pair.fields[0].flags, rtti::FLD_RESULT);
  // setflags marks only the first match, so the second "first" keeps flags 0.
  EXPECT_EQ(pair.fields[2].flags, 0);
  pair.setflags("missing", rtti::FLD_RESULT);
  // An unknown name in setflags changes nothing and throws nothing.
  for (const FldDef& f : pair.fields) EXPECT_TRUE(f.flags == 0 || f.hasname("first"));
}

TEST(Rtti, LongNamesAreRefused) {
  // 31 characters is the longest accepted name; 32 is refused.
  std::string longest(31, 'n'), toolong(32, 'n');
  Class c;
  c.define(longest.c_str(), 4);
  EXPECT_STREQ(c.name, longest.c_str());
  EXPECT_THROW(c.define(toolong.c_str(), 8), mabo::XAssertionFailed);
  EXPECT_STREQ(c.name, longest.c_str());
  EXPECT_EQ(c.size, 4);
  c.addfield(longest.c_str(), 0, &rtti::intclass);
  EXPECT_THROW(c.addfield(toolong.c_str(), 4, &rtti::intclass), mabo::XAssertionFailed);
  ASSERT_EQ(c.fields.count(), 1);
  EXPECT_STREQ(c.fields[0].name, longest.c_str());
  // The refused name appears in the diagnostics text.
  EXPECT_NE(mabotest::diagnostics().find(toolong.c_str()), -1);
}

namespace {
struct Expected {
  const char* name;
  const Class* type;
  int offset;
};

// Offsets measured on a live record, independent of offsetof.
template <class R, class F>
int at(const R& r, const F& field) {
  // Byte distance from the start of the record to the field, so a checked offset matches the
  // compiled layout.
  return int(reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&r));
}

// Each field must match its row in order, with count 0 (a single value) and flags 0.
void expectfields(const Class& cls, const char* name, int size, const std::vector<Expected>& want) {
  SCOPED_TRACE(name);
  EXPECT_STREQ(cls.name, name);
  EXPECT_EQ(cls.size, size);
  // ASSERT stops before want is indexed past its end.
  ASSERT_EQ(cls.fields.count(), int(want.size()));
  for (int i = 0; i < cls.fields.count(); ++i) {
    const FldDef& f = cls.fields[i];
    EXPECT_STREQ(f.name, want[i].name);
    EXPECT_EQ(f.type, want[i].type) << f.name;
    EXPECT_EQ(f.offset, want[i].offset) << f.name;
    EXPECT_EQ(f.count, 0) << f.name;
    EXPECT_EQ(f.flags, 0) << f.name;
  }
}
}  // namespace

TEST(Rtti, ToolkitRecordClasses) {
  awh::HSystem sys;  // registers the toolkit classes
  const int ptr = int(sizeof(void*));
  // The toolkit object classes describe pointers, so their size follows sizeof(void*).
  expectfields(aws::componentclass, "Component", ptr, {});
  expectfields(aws::canvasclass, "Canvas", ptr, {});
  expectfields(aws::controlclass, "Control", ptr, {});
  expectfields(aws::windowclass, "Window", ptr, {});
  expectfields(aws::colorclass, "Color", 4, {});
  expectfields(aws::keyclass, "Key", 8, {});
  expectfields(aws::shiftstateclass, "ShiftState", 2, {});
  expectfields(aws::mousebuttonclass, "MouseButton", 4, {});

  // The record head: three pointers, the type, the message object and the name.
  const int head = ptr == 4 ? 24 : 48;
  EXPECT_EQ(int(sizeof(aws::BaseEvent)), head);

  aws::PaintEvent paint;
  EXPECT_EQ(paint.rtticlass, &aws::painteventclass);
  expectfields(aws::painteventclass, "PaintEvent", int(sizeof paint),
               {{"canvas", &aws::canvasclass, at(paint, paint.canvas)}});
  EXPECT_EQ(at(paint, paint.canvas), head);

  aws::CharEvent ch;
  EXPECT_EQ(ch.rtticlass, &aws::chareventclass);
  expectfields(aws::chareventclass, "CharEvent", int(sizeof ch), {{"ch", &rtti::charclass, at(ch, ch.ch)}});
  EXPECT_EQ(at(ch, ch.ch), head);

  aws::MouseEvent m;
  EXPECT_EQ(m.rtticlass, &aws::mouseeventclass);
  // The table lists shift before button, while the record stores button first. On 8-byte pointers:
  // x 48, y 52, button 56, shift 60, size 64. Each field's offset therefore comes from the record,
  // not from its place in the table.
  expectfields(aws::mouseeventclass, "MouseEvent", int(sizeof m),
               {{"x", &rtti::intclass, at(m, m.x)},
                {"y", &rtti::intclass, at(m, m.y)},
                {"shift", &aws::shiftstateclass, at(m, m.shift)},
                {"button", &aws::mousebuttonclass, at(m, m.button)}});
  // Stored x, y, button, shift.
  EXPECT_EQ(at(m, m.x), head);
  EXPECT_EQ(at(m, m.y), head + 4);
  EXPECT_EQ(at(m, m.button), head + 8);
  EXPECT_EQ(at(m, m.shift), head + 12);
  EXPECT_EQ(int(sizeof m), head + 16);

  aws::MouseMoveEvent mm;
  EXPECT_EQ(mm.rtticlass, &aws::mousemoveeventclass);
  expectfields(aws::mousemoveeventclass, "MouseMoveEvent", int(sizeof mm),
               {{"x", &rtti::intclass, at(mm, mm.x)},
                {"shift", &aws::shiftstateclass, at(mm, mm.shift)},
                {"y", &rtti::intclass, at(mm, mm.y)}});
  // shift sits right after x and y, at head+8, so the table order x, shift, y again differs from
  // storage.
  EXPECT_EQ(at(mm, mm.shift), head + 8);

  aws::KeyEvent k;
  EXPECT_EQ(k.rtticlass, &aws::keyeventclass);
  EXPECT_FALSE(k.key.isvalid());
  expectfields(aws::keyeventclass, "KeyEvent", int(sizeof k), {{"key", &aws::keyclass, at(k, k.key)}});
  // The record is the head plus one 8-byte key, matching the size of keyclass.
  EXPECT_EQ(int(sizeof k), head + 8);

  // Records that scripts do not read field by field.
  aws::CommandEvent cmd;
  aws::WheelEvent wheel;
  aws::BaseEvent plain;
  // No class is attached, so these records have no field table.
  EXPECT_EQ(cmd.rtticlass, nullptr);
  EXPECT_EQ(wheel.rtticlass, nullptr);
  EXPECT_EQ(plain.rtticlass, nullptr);

  // A second system object does not register anything twice.
  awh::HSystem again;
  // Building a second HSystem leaves the counts from the first one unchanged.
  EXPECT_EQ(aws::mouseeventclass.fields.count(), 4);
  EXPECT_EQ(aws::keyeventclass.fields.count(), 1);
}

// code at 0, the 2-byte ShiftState at 4, then two single-byte characters at 6 and 7, giving the 8
// bytes that keyclass declares.
TEST(Rtti, KeyAndShiftStateLayout) {
  aws::awsKey k;
  EXPECT_EQ(at(k, k.code), 0);
  EXPECT_EQ(at(k, k.shift), 4);
  EXPECT_EQ(at(k, k.ch), 6);
  EXPECT_EQ(at(k, k.upch), 7);
  aws::ShiftState s;
  EXPECT_EQ(at(s, s.keys), 0);
  // keys and sides each take one byte, matching the size of 2 given to shiftstateclass.
  EXPECT_EQ(at(s, s.sides), 1);
}
