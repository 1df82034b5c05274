// Model-view binding: a model keeps the list of its views and tells them when
// its data changed; a view (mixed into a control as a second base) keeps a
// pointer to its model. Binding and unbinding change both sides together, and
// a model that is destroyed leaves its views unbound and tells them so, so
// neither side ever holds a pointer to the other after it is gone.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"

namespace aws {

class AbstractImplementation;

class AbstractModel {
 public:
  AbstractModel() = default;
  AbstractModel(const AbstractModel&) = delete;
  AbstractModel& operator=(const AbstractModel&) = delete;
  // Every view loses its model and gets one update; the views stay.
  virtual ~AbstractModel();
  // A view bound to the model, or unbound from it.
  virtual void attach() {}
  virtual void detach() {}

  void addview(AbstractImplementation* view) { views.add(view); }
  // The first occurrence goes, the last entry taking its place.
  void removeview(AbstractImplementation* view);

  // Not owned, in order of binding (changed by removals).
  mabo::TCntVec<AbstractImplementation*> views;
};

// The model of labels: the text of a named entry.
class LabelModel : public AbstractModel {
 public:
  virtual mabo::string gettext(const mabo::string& entry) = 0;
};

// The model a list control mirrors: its entries and its current one. It
// calls update on its views when the entries change and updatecur when the
// current entry changes.
class ListModel : public AbstractModel {
 public:
  virtual int getcount() = 0;
  virtual mabo::string gettext(int index) = 0;
  // -1 when no entry is current.
  virtual int getcur() = 0;
  virtual void setcur(int index) = 0;
};

// The view side of the binding.
class AbstractImplementation {
 public:
  AbstractImplementation() = default;
  AbstractImplementation(const AbstractImplementation&) = delete;
  AbstractImplementation& operator=(const AbstractImplementation&) = delete;
  virtual ~AbstractImplementation() { setmodel(nullptr); }

  // The model's data or the binding changed.
  virtual void update() {}

  // Leaves the old model (detach), joins the new one (attach), then update,
  // in every case: binding to the same model again goes through all steps.
  void setmodel(AbstractModel* m);
  AbstractModel* getmodel() const { return model; }

  AbstractModel* model = nullptr;
};

// The view part of Label and WrapLabel.
class LabelImplementation : public AbstractImplementation {};

// The view part of the list controls: update when the entries changed,
// updatecur when the current entry changed. Binding does not call the
// model's attach and detach.
class ListImplementation : public AbstractImplementation {
 public:
  ~ListImplementation() override { setmodel(nullptr); }
  virtual void updatecur() {}
  void setmodel(AbstractModel* m);
};

}  // namespace aws
