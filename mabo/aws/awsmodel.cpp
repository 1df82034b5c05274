/*
 * Implements the binding between models and the views that show them. A model keeps a list of its
 * views, and a view binds through setmodel, which leaves the old model before joining the new one
 * and then always updates. The abstract view also calls detach and attach on the model, while the
 * list view does not. A model being destroyed unbinds each remaining view and lets it update with
 * no model.
 */
#include "mabo/aws/awsmodel.h"

namespace aws {

AbstractModel::~AbstractModel() {
  // Taken one at a time: an update may bind the view elsewhere.
  while (views.count() > 0) {
    AbstractImplementation* v = views[0];
    views.erase(0);
    v->model = nullptr;
    v->update();
  }
}

void AbstractModel::removeview(AbstractImplementation* view) {
  int i = views.find(view);
  if (i >= 0) views.quickerase(i);
}

void AbstractImplementation::setmodel(AbstractModel* m) {
  if (model) {
    model->removeview(this);
    // The view is removed before detach runs.
    model->detach();
  }
  model = m;
  if (model) {
    model->addview(this);
    model->attach();
  }
  // Runs even when m is null, so an unbound view shows its empty state.
  update();
}

void ListImplementation::setmodel(AbstractModel* m) {
  if (model) model->removeview(this);
  model = m;
  if (model) model->addview(this);
  update();
}

}  // namespace aws
