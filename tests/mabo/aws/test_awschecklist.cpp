// The check list: its items and check-state texts, the current item, the
// mouse and the keys, painting, the form attributes and the data it saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatorsupport.h"
#include "mabo/aws/awschecklist.h"
#include "mabo/aws/headless/huser.h"

using namespace aws;
using formtest::Recorder;
using mabo::string;

namespace {

// Reads the line and state of every "oncheck".
struct CheckReader : EventHandler {
  void namedevent(BaseEvent* e) override {
    if (!mabo::strequal(e->name, "oncheck")) return;
    auto* c = static_cast<CheckedEvent*>(e);
    checks.push_back(std::to_string(c->line) + "=" + std::to_string(c->checked));
    record = e->rtticlass;
  }
  std::vector<std::string> checks;
  rtti::Class* record = nullptr;
};

struct CheckListTest : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  Window* window = new Window(&sys, &sys);
  CheckList* list = new CheckList(window, &sys);
  Recorder rec;
  CheckReader reader;
  CheckListTest() {
    list->setbounds(0, 0, 100, 100);
    list->addeventhandler(&reader);
    list->addeventhandler(&rec);
  }
  // Three items, rows of the peer font's 10 pixels.
  void three() {
    list->setitems("a\nb\nc\n");
    rec.take();
  }
  std::vector<std::string> press(int x, int y) {
    list->onmousedown(x, y, MB_LEFT, ShiftState(), nullptr);
    return rec.take();
  }
  std::vector<std::string> key(const char* text) {
    list->onkeydown(creatortest::key(text), nullptr);
    return rec.take();
  }
  std::string paint() {
    awh::HCanvas dev(100, 100);
    awh::paintnow(list, dev);
    return dev.logtext().cstr();
  }
};

}  // namespace

TEST_F(CheckListTest, StartsEmptyWithTheFontsRowHeight) {
  EXPECT_EQ(list->cur, -1);
  EXPECT_TRUE(list->visiblecheck);
  EXPECT_EQ(list->rowheight, 10);
  EXPECT_EQ(list->getitems(), "");
  EXPECT_EQ(list->getchecked(), "");
}

TEST_F(CheckListTest, ItemsSplitAtLineBreaks) {
  const std::string longline(4096, 'x');
  const struct {
    std::string text;
    std::vector<std::string> items;
    std::string back;
  } cases[] = {
      {"a\n\nb\n", {"a", "", "b"}, "a\n\nb\n"},
      {"a\nb", {"a", "b"}, "a\nb\n"},
      {"\n", {""}, "\n"},
      {"", {}, ""},
      // An item holds 4095 characters; the rest of the line goes on.
      {longline, {std::string(4095, 'x'), "x"}, std::string(4095, 'x') + "\nx\n"},
  };
  for (const auto& c : cases) {
    list->setchecked("1;1;1;");
    list->setitems(c.text.c_str());
    std::vector<std::string> got;
    for (const string& s : list->items) got.push_back(s.cstr());
    EXPECT_EQ(got, c.items) << c.text;
    EXPECT_EQ(list->getitems(), c.back.c_str()) << c.text;
    std::string unchecked;
    for (size_t i = 0; i < c.items.size(); ++i) unchecked += "0;";
    EXPECT_EQ(list->getchecked(), unchecked.c_str()) << c.text;
    // The inner area: the width less the reserved 32, by every row.
    EXPECT_EQ(list->getinsize(), Size(68, 10 * int(c.items.size()))) << c.text;
  }
}

TEST_F(CheckListTest, CheckStateTexts) {
  const struct {
    const char* items;
    const char* before;
    const char* text;
    const char* after;
  } cases[] = {
      {"a\nb\nc\n", "0;1;0;", "1", "1;1;0;"},    // later items keep their states
      {"a\nb\n", "", "1;1;1;1;1", "1;1;"},       // later pieces are ignored
      {"a\nb\nc\n", "1;1;1;", "x;0;2", "0;0;1;"},  // atol: not a number is 0
      {"a\nb\n", "1;1;", "", "1;1;"},
      {"", "", "1;0;1", ""},
  };
  for (const auto& c : cases) {
    list->setitems(c.items);
    list->setchecked(c.before);
    list->setchecked(c.text);
    EXPECT_EQ(list->getchecked(), c.after) << c.items << " " << c.text;
  }
}

TEST_F(CheckListTest, TheCurrentItemStaysWithinTheItems) {
  three();
  for (auto c : {std::pair{-5, 0}, {3, 2}, {99, 2}, {1, 1}}) {
    list->setcur(c.first);
    EXPECT_EQ(list->cur, c.second) << c.first;
  }
  EXPECT_TRUE(rec.take().empty());
  // New items keep the current item when it is still one of them ...
  list->setitems("x\ny\nz\nw\n");
  EXPECT_EQ(list->cur, 1);
  list->setcur(3);
  // ... and bring it back to the last otherwise, or to none.
  list->setitems("x\ny\n");
  EXPECT_EQ(list->cur, 1);
  list->setitems("");
  EXPECT_EQ(list->cur, -1);
  list->setcur(4);
  EXPECT_EQ(list->cur, -1);
}

TEST_F(CheckListTest, APressLeftOfTheTextTogglesItsRow) {
  three();
  EXPECT_EQ(press(10, 25), (std::vector<std::string>{"onmousedown:", "oncheck:", "onchange:"}));
  EXPECT_EQ(list->cur, 2);
  EXPECT_EQ(list->getchecked(), "0;0;1;");
  EXPECT_EQ(reader.checks, std::vector<std::string>{"2=1"});
  EXPECT_EQ(reader.record, &checkedeventclass);
  EXPECT_EQ(sys.focus, formtest::peerof(list));
  // Right of the boxes only the current item moves; "onchange" comes
  // whether or not it changed.
  EXPECT_EQ(press(16, 5), (std::vector<std::string>{"onmousedown:", "onchange:"}));
  EXPECT_EQ(list->cur, 0);
  EXPECT_EQ(press(16, 5), (std::vector<std::string>{"onmousedown:", "onchange:"}));
  // Below the last row: the last item, nothing toggled.
  EXPECT_EQ(press(10, 95), (std::vector<std::string>{"onmousedown:", "onchange:"}));
  EXPECT_EQ(list->cur, 2);
  EXPECT_EQ(list->getchecked(), "0;0;1;");
  // A second press on a box unchecks it.
  press(3, 20);
  EXPECT_EQ(reader.checks, (std::vector<std::string>{"2=1", "2=0"}));
}

TEST_F(CheckListTest, WithoutBoxesAPressNeverToggles) {
  three();
  list->setvisiblecheck(false);
  EXPECT_EQ(press(5, 5), (std::vector<std::string>{"onmousedown:", "onchange:"}));
  EXPECT_EQ(list->cur, 0);
  EXPECT_EQ(list->getchecked(), "0;0;0;");
  // Space still toggles the current item.
  key("Space");
  EXPECT_EQ(list->getchecked(), "1;0;0;");
}

TEST_F(CheckListTest, Keys) {
  const struct {
    int from;
    const char* key;
    int to;
    const char* checked;
    bool handled;
  } cases[] = {
      {-1, "Space", 0, "0;0;0;", true},  // none current: nothing toggled
      {1, "Space", 1, "0;1;0;", true},
      {0, "Up", 0, "0;0;0;", true},  // still "onchange"
      {0, "Left", 0, "0;0;0;", true},
      {0, "Down", 1, "0;0;0;", true},
      {1, "Right", 2, "0;0;0;", true},
      {2, "Down", 2, "0;0;0;", true},
      {0, "PgDn", 2, "0;0;0;", true},  // 100 / 10 - 1 rows on
      {2, "PgUp", 0, "0;0;0;", true},
      {0, "Shift+Down", 0, "0;0;0;", false},
      {1, "Ctrl+Space", 1, "0;0;0;", false},
      {0, "Home", 0, "0;0;0;", false},
  };
  for (const auto& c : cases) {
    three();
    list->cur = c.from;
    std::vector<std::string> want;
    if (c.handled) want.push_back("onchange:");
    want.push_back("onkeydown:");
    std::vector<std::string> events = key(c.key);
    // Only a toggle adds "oncheck" before "onchange".
    if (std::string(c.checked) != "0;0;0;") want.insert(want.begin(), "oncheck:");
    EXPECT_EQ(events, want) << c.key << " from " << c.from;
    EXPECT_EQ(list->cur, c.to) << c.key << " from " << c.from;
    EXPECT_EQ(list->getchecked(), c.checked) << c.key << " from " << c.from;
  }
}

TEST_F(CheckListTest, KeysScrollTheCurrentRowIntoView) {
  list->setitems("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n");
  list->cur = 0;
  for (int i = 0; i < 12; ++i) key("Down");
  EXPECT_EQ(list->cur, 12);
  // Row 12 ends at 129 in an area 100 high.
  EXPECT_EQ(list->getscrollpos(), Point(0, 30));
}

TEST_F(CheckListTest, PaintsRowsBoxesAndTheCurrentItem) {
  three();
  list->states[1] = true;
  list->cur = 1;
  EXPECT_EQ(paint(),
            "bg 00ffffff\nfg 1fffffff\nrect 0,0,99,99\nfont Headless 10 00000000\n"
            "text 16,0 'a'\ncheck 8,5 0\n"
            "bg 0000ff00\nrect 0,10,99,20\ntext 16,10 'b'\ncheck 8,15 1\n"
            "text 16,20 'c'\ncheck 8,25 0\n");
  EXPECT_TRUE(rec.take().empty()) << "no onpaint";
  list->setvisiblecheck(false);
  std::string log = paint();
  EXPECT_NE(log.find("text 0,10 'b'"), std::string::npos);
  EXPECT_EQ(log.find("check"), std::string::npos);
}

TEST_F(CheckListTest, TheRowHeightFollowsTheFontAndNeverReachesZero) {
  three();
  list->getfont()->setsize(14);
  paint();
  EXPECT_EQ(list->rowheight, 14);
  EXPECT_EQ(list->getinsize(), Size(68, 42));
  list->getfont()->setsize(0);
  paint();
  EXPECT_EQ(list->rowheight, 1);
  EXPECT_EQ(list->getinsize(), Size(68, 3));
  press(20, 50);
  EXPECT_EQ(list->cur, 2);
  key("PgDn");
  EXPECT_EQ(list->cur, 2);
}

TEST_F(CheckListTest, FormAttributes) {
  mabotest::Translations table("two=Zwei\n");
  list->loadprops(formtest::xml("<checklist items='one;$two' onchange='moved()' oncheck='ticked()'/>"), nullptr);
  EXPECT_EQ(list->getitems(), "one\nZwei\n");
  EXPECT_EQ(list->onchange.text, "moved()");
  EXPECT_EQ(list->oncheck.text, "ticked()");
  EXPECT_TRUE(list->visiblecheck);
  list->loadprops(formtest::xml("<checklist visiblecheck='0'/>"), nullptr);
  EXPECT_FALSE(list->visiblecheck);
  EXPECT_EQ(list->getitems(), "");
  // Without the attribute the flag keeps its value.
  list->loadprops(formtest::xml("<checklist items='a'/>"), nullptr);
  EXPECT_FALSE(list->visiblecheck);
  press(5, 5);
  EXPECT_EQ(reader.checks.size(), 0u);
  // The handler texts travel with the events.
  list->loadprops(formtest::xml("<checklist items='a' oncheck='ticked()'/>"), nullptr);
  list->setvisiblecheck(true);
  EXPECT_EQ(press(5, 5), (std::vector<std::string>{"onmousedown:", "oncheck:ticked()", "onchange:"}));
}

TEST_F(CheckListTest, DataSavedAndLoaded) {
  list->setitems("a\nb\nc\nd\n");
  list->setchecked("1;0;0;1");
  list->setroot("lists/scores/@");
  mabo::XMLNode data = formtest::xml("<data/>");
  list->savedata(data);
  EXPECT_EQ(data.getvalue("lists/scores/@"), "1;0;0;1;");

  CheckList* other = new CheckList(window, &sys);
  other->setitems("a\nb\nc\nd\n");
  other->setroot("lists/scores/@");
  other->loaddata(data);
  EXPECT_EQ(other->getchecked(), "1;0;0;1;");
  // Without a data path nothing is read or written.
  other->setroot("");
  other->setchecked("0;0;0;0");
  other->loaddata(data);
  EXPECT_EQ(other->getchecked(), "0;0;0;0;");
}
