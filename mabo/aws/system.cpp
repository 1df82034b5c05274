#include "mabo/aws/system.h"

namespace aws {

System::System() : Component(nullptr, nullptr) { initguievents(); }

System::~System() {
  // Owned components go while the system is whole, so their removal still
  // reaches the deletion queue; queued ones are deleted by their owners.
  deletecomponents();
}

void System::removecomponent(Component* c) {
  Component::removecomponent(c);
  int i = deletequeue.find(c);
  if (i >= 0) deletequeue.quickerase(i);
}

void System::deletelater(Component* c) {
  if (!c || c == this || isqueued(c)) return;
  deletequeue.add(c);
}

void System::deletequeued() {
  while (deletequeue.count() > 0) {
    Component* c = deletequeue[0];
    // Out of the queue the way its own removal would take it out.
    deletequeue.quickerase(0);
    delete c;
  }
}

}  // namespace aws
