// The toolkit's system object: the root of the component tree, a receiver
// that passes every event it gets on to its own receivers, and the holder of
// the queue of components waiting for deletion by the message loop.
#pragma once

#include "mabo/aws/component.h"

namespace aws {

class System : public Component, public EventHandler {
 public:
  // Registers the toolkit's record classes (once per process).
  System();
  ~System() override;

  // Drops c from the whole tree and from the deletion queue.
  void removecomponent(Component* c) override;
  void handleevent(BaseEvent* e) override { dispatch(e); }

  // Queues c for deletion; a component already queued is not queued again.
  void deletelater(Component* c);
  bool isqueued(Component* c) const { return deletequeue.find(c) >= 0; }
  // Deletes the queued components, always the first entry, until the queue
  // is empty; the message loop calls it after the pending messages.
  void deletequeued();

  mabo::TCntVec<Component*> deletequeue;
};

}  // namespace aws
