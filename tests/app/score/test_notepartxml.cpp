// The score's XML form: the exact file, byte-identical round trips, the load
// defaults and rules, what loading tells the viewers, and the drops and
// clamps of elements a score cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "app/score/notepart.h"
#include "mabo/com/utils.h"
#include "tests/app/scoretest.h"

using mabo::string;
using mabo::XMLNode;
using namespace notes;
using scoretest::addnote;
using scoretest::addpause;
using scoretest::RecordingViewer;

namespace {

std::string savedfile(const NotePart& p, const char* name = "score.xml") {
  XMLNode n;
  p.save(n);
  mabo::sFile f = mabotest::testfolder().join(name);
  n.save(f.cstr());
  return mabotest::getfile(f);
}

const char* PROLOG = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n";

XMLNode parsed(const std::string& body) {
  XMLNode n;
  n.parse((PROLOG + body).c_str());
  return n;
}

void loadtext(NotePart& p, const std::string& body) { p.load(parsed(body)); }

}  // namespace

TEST(ScoreXML, EmptyScore) {
  NotePart p;
  EXPECT_EQ(savedfile(p), std::string(PROLOG) + "<notepart version=\"2.0\" tempo=\"\" tacttype=\"\">\n"
                                                "<lines/>\n"
                                                "</notepart>\n");
}

TEST(ScoreXML, FileInOrderAndRoundTripByteIdentical) {
  mabo::RefTo<NotePart> p = new NotePart;
  p->settempo("96");
  p->settacttype("3/4");
  NoteLine* a = p->appendline();
  a->setpr("-2");
  a->setcleftype("bas");
  a->setdoctava("-1");
  a->setvelocity("\x9a\xe8 100");  // Windows-1250 bytes stay as they are
  a->setinstrument(33);
  a->setpedal("lost on save");
  addnote(a, 43, 216, 144)->ligatura = true;
  addpause(a, 72, 360);
  addnote(a, 50, 144, 0);  // inserted last, written last
  NoteLine* b = p->appendline();
  (void)b;
  std::string first = savedfile(*p, "first.xml");
  EXPECT_EQ(first, std::string(PROLOG) +
                       "<notepart version=\"2.0\" tempo=\"96\" tacttype=\"3/4\">\n"
                       "<lines>\n"
                       "<line pr=\"-2\" cleftype=\"bas\" doactava=\"-1\" velocity=\"\x9a\xe8 100\" instrument=\"33\">\n"
                       "<elems>\n"
                       "<note ton=\"43\" len=\"216\" start=\"144\" ligatura=\"1\"/>\n"
                       "<pause len=\"72\" start=\"360\"/>\n"
                       "<note ton=\"50\" len=\"144\" start=\"0\" ligatura=\"0\"/>\n"
                       "</elems>\n"
                       "</line>\n"
                       "<line pr=\"\" cleftype=\"\" doactava=\"\" velocity=\"\" instrument=\"1\">\n"
                       "<elems/>\n"
                       "</line>\n"
                       "</lines>\n"
                       "</notepart>\n");

  mabo::RefTo<NotePart> q = new NotePart;
  addnote(q->appendline(), 60, 144);  // replaced by the load
  XMLNode n;
  n.load(mabotest::testfolder().join("first.xml").cstr());
  q->load(n);
  EXPECT_EQ(savedfile(*q, "second.xml"), first);
  ASSERT_EQ(q->count(), 2);
  NoteLine* qa = q->getline(0);
  EXPECT_EQ(qa->getpedal(), "");
  EXPECT_EQ(qa->getinstrument(), 33);
  ASSERT_EQ(qa->elems.count(), 3);
  NPNote* tied = qa->elems[0]->asnote();
  ASSERT_NE(tied, nullptr);
  EXPECT_TRUE(tied->ligatura);
  EXPECT_EQ(tied->id, 1);  // fresh ids, after the note the load replaced
  EXPECT_EQ(qa->elems[1]->aspause()->len, 72);
  EXPECT_EQ(q->getelembyid(tied->id), tied);
}

TEST(ScoreXML, SaveReplacesWhatTheNodeHeld) {
  XMLNode n = parsed("<old a=\"1\"><x/><y/></old>");
  NotePart p;
  p.save(n);
  EXPECT_EQ(n.getname(), "notepart");
  EXPECT_EQ(n.varcount(), 3);
  EXPECT_EQ(n.getcount(), 1);
  EXPECT_EQ(n.var("a"), "");
}

TEST(ScoreXML, LoadDefaultsAndRules) {
  NotePart p;
  mabotest::cleardiagnostics();
  loadtext(p,
           "<anything tacttype=\"5/4\">"
           "<lines>"
           "<line/>"
           "<staff pr=\"3\" instrument=\"12abc\"><elems>"
           "<note ton=\"61\" len=\"144\" start=\"7\" ligatura=\"2\"/>"
           "<note ton=\"62\" len=\"144\" ligatura=\"true\"/>"
           "<rest len=\"144\"/>"
           "<pause len=\"144\" start=\"x\"/>"
           "<Note ton=\"1\" len=\"1\"/>"
           "<note len=\"144\"/>"
           "</elems><elems><note ton=\"1\" len=\"1\"/></elems></staff>"
           "</lines>"
           "<lines><line/></lines>"
           "</anything>");
  EXPECT_EQ(p.gettempo(), "");
  EXPECT_EQ(p.getactivetempo(0), 120);
  EXPECT_EQ(p.gettacttype(), "5/4");  // kept as the file holds it
  ASSERT_EQ(p.count(), 2);
  NoteLine* a = p.getline(0);
  EXPECT_EQ(a->getpr(), "");
  EXPECT_EQ(a->getactivecleftype(0), "violin");
  EXPECT_EQ(a->getactivevelocity(0), 127);
  EXPECT_EQ(a->getinstrument(), 0);  // missing: 0, not the 1 of a new line
  EXPECT_EQ(a->elems.count(), 0);
  NoteLine* b = p.getline(1);
  EXPECT_EQ(b->getactivepr(0), 3);
  EXPECT_EQ(b->getinstrument(), 12);
  ASSERT_EQ(b->elems.count(), 4);
  NPNote* n0 = b->elems[0]->asnote();
  NPNote* n1 = b->elems[1]->asnote();
  NPPause* r = b->elems[2]->aspause();
  NPNote* n3 = b->elems[3]->asnote();
  ASSERT_TRUE(n0 && n1 && r && n3);
  EXPECT_EQ(int(n0->tone), 61);
  EXPECT_EQ(n0->start, 7);
  EXPECT_TRUE(n0->ligatura);
  EXPECT_FALSE(n1->ligatura);
  EXPECT_EQ(n1->start, 0);
  EXPECT_EQ(r->len, 144);  // one chord with the notes at 0: no third voice
  EXPECT_EQ(r->start, 0);
  EXPECT_EQ(int(n3->tone), 0);
  EXPECT_EQ(mabotest::diagnostics(), "");  // nothing dropped or clamped
  EXPECT_EQ(p.state, 0);
}

TEST(ScoreXML, LinesTakeTheirOwnSettingsWhereNeighboursShareTexts) {
  // Lines hold a neighbour's text where they are equal; each keeps the
  // file's values, and a change of one line leaves the others.
  NotePart p;
  loadtext(p,
           "<notepart><lines>"
           "<line pr=\"3\" cleftype=\"\" velocity=\"90\"/>"
           "<line pr=\"-3\" cleftype=\"bas\" velocity=\"90\"/>"
           "<line pr=\"3\" cleftype=\"bas\" doactava=\"1\"/>"
           "<line pr=\"2\" cleftype=\"\" velocity=\"90\"/>"
           "</lines></notepart>");
  struct Want {
    const char *pr, *cleftype, *doctava, *velocity;
  };
  const Want want[] = {{"3", "", "", "90"}, {"-3", "bas", "", "90"}, {"3", "bas", "1", ""}, {"2", "", "", "90"}};
  ASSERT_EQ(p.count(), 4);
  for (int i = 0; i < 4; ++i) {
    NoteLine* l = p.getline(i);
    EXPECT_EQ(l->getpr(), want[i].pr) << i;
    EXPECT_EQ(l->getcleftype(), want[i].cleftype) << i;
    EXPECT_EQ(l->getdoctava(), want[i].doctava) << i;
    EXPECT_EQ(l->getvelocity(), want[i].velocity) << i;
  }
  p.getline(2)->setpr("-1");
  p.getline(1)->setcleftype("violin");
  EXPECT_EQ(p.getline(0)->getpr(), "3");
  EXPECT_EQ(p.getline(2)->getcleftype(), "bas");
  EXPECT_EQ(savedfile(p).find("pr=\"3\" cleftype=\"\" doactava=\"\" velocity=\"90\"") != std::string::npos, true);
}

TEST(ScoreXML, LoadTellsTheViewersOfEveryStepAndKeepsTheIdCounter) {
  mabo::RefTo<NotePart> p = new NotePart;
  NoteLine* l = p->appendline();
  addnote(l, 60, 144);
  addnote(l, 62, 144);
  p->appendline();
  int ids = p->idcounter;
  RecordingViewer v;
  p->addviewer(&v);
  p->state = 12;
  loadtext(*p, "<notepart><lines><line><elems><note ton=\"64\" len=\"144\"/></elems></line>"
               "<line/><line/></lines></notepart>");
  // Two notes and two lines deleted, three lines appended.
  EXPECT_EQ(v.changes(), 2 + 2 + 3);
  EXPECT_EQ(p->state, 0);
  EXPECT_EQ(p->getline(0)->elems[0]->id, ids);
  v.detach();
}

TEST(ScoreXML, LoadDropsElementsWithoutLengthAndClampsTones) {
  NotePart p;
  mabotest::cleardiagnostics();
  loadtext(p,
           "<notepart><lines><line/><line><elems>"
           "<note ton=\"60\" len=\"0\" start=\"144\" ligatura=\"0\"/>"
           "<pause len=\"-72\" start=\"0\"/>"
           "<note ton=\"200\" len=\"144\" start=\"0\" ligatura=\"1\"/>"
           "<note ton=\"-3\" len=\"720\" start=\"144\"/>"
           "<pause len=\"100\" start=\"288\"/>"
           "<note ton=\"127\" len=\"1\" start=\"400\"/>"
           "<note ton=\"0\" len=\"1\" start=\"401\" extra=\"a&quot;b\"/>"
           "</elems></line></lines></notepart>");
  NoteLine* l = p.getline(1);
  ASSERT_EQ(l->elems.count(), 5);
  EXPECT_EQ(int(l->elems[0]->asnote()->tone), 127);
  EXPECT_TRUE(l->elems[0]->asnote()->ligatura);
  EXPECT_EQ(int(l->elems[1]->asnote()->tone), 0);
  EXPECT_EQ(l->elems[1]->len, 720);  // kept: drawn with the whole head
  EXPECT_EQ(l->elems[2]->len, 100);  // kept: an invisible rest
  EXPECT_EQ(mabotest::diagnostics(),
            "Score load: line 1: note ton=\"60\" len=\"0\" start=\"144\" ligatura=\"0\": length not positive, "
            "dropped\n"
            "Score load: line 1: pause len=\"-72\" start=\"0\": length not positive, dropped\n"
            "Score load: line 1: note ton=\"200\" len=\"144\" start=\"0\" ligatura=\"1\": tone above 127, set to "
            "127\n"
            "Score load: line 1: note ton=\"-3\" len=\"720\" start=\"144\": tone below 0, set to 0\n");
  EXPECT_EQ(p.idcounter, 5);  // the dropped ones took no id
}

// A length past the maxima (eight whole notes, the longest a score needs)
// is a damaged value: the note or rest keeps the maxima, counted.
TEST(ScoreXML, LoadCutsLengthsPastTheMaxima) {
  struct {
    const char* len;
    int repairs;
  } cases[] = {{"4608", 0}, {"4609", 1}, {"2147483647", 1}, {"99999999999", 1}};
  for (const auto& c : cases) {
    for (const char* elem : {"note ton=\"60\"", "pause"}) {
      SCOPED_TRACE(std::string(elem) + " " + c.len);
      NotePart p;
      mabotest::cleardiagnostics();
      loadtext(p, mabo::fmtstr("<notepart><lines><line><elems><%s len=\"%s\"/><%s len=\"144\" start=\"1\"/></elems>"
                               "</line></lines></notepart>",
                               elem, c.len, elem)
                      .cstr());
      NoteLine* l = p.getline(0);
      ASSERT_EQ(l->elems.count(), 2);
      EXPECT_EQ(l->elems[0]->len, MAXNOTETICKS);
      EXPECT_EQ(l->elems[1]->start, 1);  // nothing taken out: starts as read
      EXPECT_EQ(p.loadrepairs, c.repairs);
    }
  }
  mabotest::cleardiagnostics();
  NotePart p;
  loadtext(p, "<notepart><lines><line><elems><note ton=\"60\" len=\"99999999999\" start=\"0\" ligatura=\"0\"/>"
              "</elems></line></lines></notepart>");
  EXPECT_EQ(mabotest::diagnostics(),
            "Score load: line 0: note ton=\"60\" len=\"99999999999\" start=\"0\" ligatura=\"0\": length above 4608, "
            "set to 4608\n");
}

// The load takes out what re-timing takes out, and the others keep the
// starts that re-timing gives them: re-timed again from the file's starts,
// the 6-tick note would be a third voice too, lost unannounced at the first
// layout.
TEST(ScoreXML, LoadTakesOutWhatTheLayoutWouldAndNoMore) {
  NotePart p;
  mabotest::cleardiagnostics();
  loadtext(p,
           "<notepart><lines><line><elems>"
           "<note ton=\"44\" len=\"1000\" start=\"3634\" ligatura=\"0\"/>"
           "<note ton=\"54\" len=\"324\" start=\"3634\" ligatura=\"0\"/>"
           "<pause len=\"540\" start=\"3958\"/>"
           "<note ton=\"67\" len=\"375\" start=\"3958\" ligatura=\"0\"/>"
           "<note ton=\"48\" len=\"6\" start=\"4837\" ligatura=\"0\"/>"
           "<note ton=\"46\" len=\"72\" start=\"4837\" ligatura=\"0\"/>"
           "</elems></line></lines></notepart>");
  EXPECT_EQ(p.loadrepairs, 1);
  const char* said = "Score load: line 0: pause start 3958 len 540: a third voice, taken out of the line\n";
  EXPECT_EQ(mabotest::diagnostics(), said);
  p.repair();
  NoteLine* l = p.getline(0);
  ASSERT_EQ(l->elems.count(), 5);
  EXPECT_EQ(int(l->elems[3]->asnote()->tone), 48);
  EXPECT_EQ(mabotest::diagnostics(), said);
}

// A line whose notes the layout would place past the last tick a line
// holds loses the excess at the load, counted, instead of piling it there.
// A maxima is longer than a bar, so the bar lines move each one a bar on.
TEST(ScoreXML, LoadTakesOutWhatWouldEndPastTheLineEnd) {
  const int fit = MAXLINETICKS / (MAXNOTETICKS + WHOLETICKS);
  std::string elems;
  for (int i = 0; i < fit + 3; ++i) elems += mabo::fmtstr("<pause len=\"%d\" start=\"%d\"/>", MAXNOTETICKS, i).cstr();
  NotePart p;
  mabotest::cleardiagnostics();
  loadtext(p, "<notepart><lines><line><elems>" + elems + "</elems></line></lines></notepart>");
  EXPECT_EQ(p.loadrepairs, 3);
  NoteLine* l = p.getline(0);
  ASSERT_EQ(l->elems.count(), fit);
  mabo::string said;
  for (int i = fit; i < fit + 3; ++i)
    said << mabo::fmtstr("Score load: line 0: pause start %d len 4608: past the last tick of a line, taken out of the "
                         "line\n",
                         i);
  EXPECT_EQ(mabotest::diagnostics(), said);
  EXPECT_EQ(l->elems[fit - 1]->start, fit - 1);  // nothing else taken out: starts as read
}
