// Shared pieces of the score tests: a viewer that records what it is told,
// quick builders of notes and rests, and checks of raised errors with or
// without a report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/score/notepart.h"
#include "support/testsupport.h"

namespace scoretest {

// Records the score's layout state at every partchanged, and the calls in
// one text shared by several viewers.
class RecordingViewer : public notes::NotePartViewer {
 public:
  explicit RecordingViewer(std::string name = "v", std::string* journal = nullptr)
      : name(name), journal(journal) {}
  void partchanged() override {
    states.push_back(part ? part->state : -1);
    if (journal) *journal += name + " ";
  }
  void partresized() override {
    ++resized;
    if (journal) *journal += name + "r ";
  }
  int changes() const { return int(states.size()); }

  std::string name;
  std::string* journal;
  std::vector<int> states;
  int resized = 0;
};

// A note or rest made in the line and appended to its list, as insertion
// does.
inline notes::NPNote* addnote(notes::NoteLine* l, int tone, int len, int start = 0) {
  notes::NPNote* n = new notes::NPNote(l);
  n->tone = tone;
  n->len = len;
  n->start = start;
  l->elems.add(n);
  return n;
}

inline notes::NPPause* addpause(notes::NoteLine* l, int len, int start = 0) {
  notes::NPPause* p = new notes::NPPause(l);
  p->len = len;
  p->start = start;
  l->elems.add(p);
  return p;
}

// A note, or a rest when tone is REST, for tables of cases.
inline constexpr int REST = -1;
struct ElemSpec {
  int tone;
  int len;
  int start;
};

// The elements of specs added to the line in order, as addnote and
// addpause add them.
inline std::vector<notes::NPElem*> addelems(notes::NoteLine* l, const std::vector<ElemSpec>& specs) {
  std::vector<notes::NPElem*> r;
  for (const ElemSpec& s : specs)
    r.push_back(s.tone == REST ? static_cast<notes::NPElem*>(addpause(l, s.len, s.start)) : addnote(l, s.tone, s.len, s.start));
  return r;
}

// Runs f, which must raise X with that message; reported says whether the
// error must also have been reported ("stderr" and a shown message).
template <class X, class F>
void expectraise(F f, const char* message, bool reported) {
  mabotest::cleardiagnostics();
  size_t shown = mabotest::testsystem().shown.size();
  try {
    f();
    ADD_FAILURE() << "nothing raised, expected " << message;
  } catch (X& e) {
    EXPECT_EQ(e.getmessage(), message);
  }
  if (reported) {
    EXPECT_NE(mabotest::diagnostics().find(message), -1) << message;
    EXPECT_EQ(mabotest::testsystem().shown.size(), shown + 1);
  } else {
    EXPECT_EQ(mabotest::diagnostics(), "");
    EXPECT_EQ(mabotest::testsystem().shown.size(), shown);
  }
}

}  // namespace scoretest
