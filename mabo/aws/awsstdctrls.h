// The standard controls: thin toolkit classes over the native controls of a
// back end. Each gets its peer from the system factory in its constructor,
// reads its own attributes after the common ones, keeps the handler texts of
// its own events and forwards everything else to the peer. Captions pass
// through the translation table ('$' keys); the texts of edits and memos and
// the items of radio groups pass unchanged. Where a control holds a value it
// loads it from and saves it into a data node at its data path.
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsmodel.h"

namespace aws {

class PageSheet;

// Static text; with a model it shows the model's text of its entry.
class Label : public ChildControl, public LabelImplementation {
 public:
  Label(Component* owner, System* system);
  ~Label() override;

  // "text", then "model": the entry shown, bound to the loading form's
  // model of that name (unbound when the form has none).
  void loadprops(mabo::XMLNode element, Form* form) override;
  // Only a path that addresses a value ("...@name" or "...@") is read.
  void loaddata(mabo::XMLNode data) override;
  void update() override;

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text);

  // The name of the model entry shown (the bound model is getmodel()).
  mabo::string model;

 private:
  RealLabel* peer() { return static_cast<RealLabel*>(real); }
};

// Static text wrapped at word boundaries.
class WrapLabel : public ChildControl, public LabelImplementation {
 public:
  WrapLabel(Component* owner, System* system);
  ~WrapLabel() override;

  void loadprops(mabo::XMLNode element, Form* form) override;
  // The text from the value the data path names, as a Label takes it.
  void loaddata(mabo::XMLNode data) override;
  void update() override;

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text);

  mabo::string model;

 private:
  RealWrapLabel* peer() { return static_cast<RealWrapLabel*>(real); }
};

// Single-line text entry. Its text is never translated.
class Edit : public ChildControl {
 public:
  Edit(Component* owner, System* system);

  void loadprops(mabo::XMLNode element, Form* form) override;
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  // 100 wide and 0 high, whatever the current height.
  void autosize() override { setsize(100, 0); }

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text) { peer()->settext(text); }
  bool getmodified() { return peer()->getmodified(); }
  void setmodified(bool on) { peer()->setmodified(on); }
  void selectall() { peer()->selectall(); }

  // Fired by the back end whenever the native text changes.
  EventValue onchange;

 private:
  RealEdit* peer() { return static_cast<RealEdit*>(real); }
};

// Multi-line text entry. Unlike an edit it loads and saves also without a
// root: a memo without one is cleared by a load.
class Memo : public ChildControl {
 public:
  Memo(Component* owner, System* system);

  void loadprops(mabo::XMLNode element, Form* form) override;
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text) { peer()->settext(text); }
  // A character offset; the caret goes there with nothing selected.
  void setcur(int pos) { peer()->setcur(pos); }
  bool getmodified() { return peer()->getmodified(); }
  void setmodified(bool on) { peer()->setmodified(on); }

  EventValue onchange;

 private:
  RealMemo* peer() { return static_cast<RealMemo*>(real); }
};

class Button : public ChildControl {
 public:
  Button(Component* owner, System* system);

  void loadprops(mabo::XMLNode element, Form* form) override;
  // 100 by 40 pixels.
  void autosize() override { setsize(100, 40); }
  // The back end calls it when the button is pressed: fires "onclick".
  virtual void onclick();

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text);

  // The "onclick" text (the operation of that name fires it).
  EventValue onclickhandler;

 private:
  RealButton* peer() { return static_cast<RealButton*>(real); }
};

class CheckBox : public ChildControl {
 public:
  CheckBox(Component* owner, System* system);

  void loadprops(mabo::XMLNode element, Form* form) override;
  // Stored as "1" or "0"; a value that is no number reads as unchecked.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  // A check box keeps its size when its container autosizes.
  void autosize() override {}

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text);
  bool getchecked() { return peer()->getchecked(); }
  void setchecked(bool on) { peer()->setchecked(on); }

  // Fired by the back end when the box is clicked.
  EventValue onclick;

 private:
  RealCheckBox* peer() { return static_cast<RealCheckBox*>(real); }
};

// A frame of radio buttons, one per line of its items text; the data is the
// index of the selected one.
class RadioGroup : public ChildControl {
 public:
  RadioGroup(Component* owner, System* system);

  // "items" lists the buttons separated by ";".
  void loadprops(mabo::XMLNode element, Form* form) override;
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;

  mabo::string gettext() { return peer()->gettext(); }
  void settext(const mabo::string& text);
  mabo::string getitems() { return peer()->getitems(); }
  void setitems(const mabo::string& items) { peer()->setitems(items); }
  int getcur() { return peer()->getcur(); }
  void setcur(int index) { peer()->setcur(index); }

  EventValue onchange;

 private:
  RealRadioGroup* peer() { return static_cast<RealRadioGroup*>(real); }
};

// A tab control whose pages are PageSheets made from its "page" elements.
// It has no layout and no other children; its data is its pages' data below
// its data path.
class PageControl : public ChildControl {
 public:
  PageControl(Component* owner, System* system);

  void loadprops(mabo::XMLNode element, Form* form) override;
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;

  int getcur() { return getreal()->getcur(); }
  void setcur(int index) { getreal()->setcur(index); }
  // The pages in tab order.
  void getpages(mabo::TCntVec<PageSheet*>& pages) { getreal()->getpages(pages); }
  RealPageControl* getreal() { return static_cast<RealPageControl*>(real); }

  // Fired by the back end after the shown page changed.
  EventValue onchange;
};

// One page of a page control, which owns it.
class PageSheet : public ParentControl {
 public:
  explicit PageSheet(PageControl* pagecontrol);

  void loadprops(mabo::XMLNode element, Form* form) override;
  void settext(const mabo::string& text);

 private:
  RealPageSheet* peer() { return static_cast<RealPageSheet*>(real); }
};

// A slider; its data is its position.
class TrackBar : public ChildControl {
 public:
  TrackBar(Component* owner, System* system);

  // "min", "max", "frequency" and "vertical" always (missing: 0), then
  // "cur" when present.
  void loadprops(mabo::XMLNode element, Form* form) override;
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;

  int getmin() { return peer()->getmin(); }
  void setmin(int v) { peer()->setmin(v); }
  int getmax() { return peer()->getmax(); }
  void setmax(int v) { peer()->setmax(v); }
  int getcur() { return peer()->getcur(); }
  void setcur(int v) { peer()->setcur(v); }
  int getfrequency() { return peer()->getfrequency(); }
  void setfrequency(int v) { peer()->setfrequency(v); }
  void setvertical(bool on) { peer()->setvertical(on); }

  // Fired by the back end when the slider moved.
  EventValue onchange;

 private:
  RealTrackBar* peer() { return static_cast<RealTrackBar*>(real); }
};

// A captioned frame around child controls.
class GroupBox : public ParentControl {
 public:
  GroupBox(Component* owner, System* system);

  void loadprops(mabo::XMLNode element, Form* form) override;
  void settext(const mabo::string& text);

 private:
  RealGroupBox* peer() { return static_cast<RealGroupBox*>(real); }
};

// A plain container.
class Place : public ParentControl {
 public:
  Place(Component* owner, System* system);
};

// A container whose content scrolls.
class ScrollBox : public ParentControl {
 public:
  ScrollBox(Component* owner, System* system);

  // The back end calls them when the content scrolled. Their handler texts
  // are never read from a form, so the events reach only the native
  // receivers and the script wrapper.
  virtual void onvscroll();
  virtual void onhscroll();

  // Scrolls as little as needed to show r (content coordinates); true when
  // the position changed.
  bool scrollinview(const Rect& r) { return peer()->scrollinview(r); }
  Point getscrollpos() { return peer()->getscrollpos(); }
  // Each offset is kept between 0 and its scrollable range.
  void setscrollpos(Point pos) { peer()->setscrollpos(pos); }

  EventValue onvscrollhandler;
  EventValue onhscrollhandler;

 private:
  RealScrollBox* peer() { return static_cast<RealScrollBox*>(real); }
};

}  // namespace aws
