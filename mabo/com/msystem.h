// MSystem: the foundation library's view of the platform. The base class
// answers without any user interface; each platform overrides it.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xerror.h"

namespace mabo {

// One entry of the list findfiles fills; the base findfiles leaves the list untouched.
struct FileRec {
  char name[256];
  uint8_t isdir;
  int32_t reserved;
};

// Memory that callers reach between lock and unlock; StdMemBlock counts the holds and refuses
// resize while one is open.
class MMemBlock {
 public:
  virtual void* lock() = 0;
  virtual void unlock() = 0;
  virtual int getsize() = 0;
  virtual void resize(int n) = 0;
  virtual ~MMemBlock() = default;
  virtual MMemBlock* clone() = 0;
};

class StdMemBlock : public MMemBlock {
 public:
  explicit StdMemBlock(int n);
  void* lock() override;
  void unlock() override;
  int getsize() override { return size; }
  void resize(int n) override;
  ~StdMemBlock() override;
  MMemBlock* clone() override;

 private:
  void* ptr;
  int32_t size;
  // Calls of lock not yet matched by unlock; an unlock that takes it below zero resets it to 0 and
  // raises an assertion.
  int32_t lockcnt = 0;
};

class MSystem {
 public:
  MSystem();
  virtual ~MSystem();

  virtual void showinfo(string text);
  virtual void showerror(string text);
  virtual void showwarning(string text);
  virtual string querytext(string prompt, string deflt);
  virtual bool openfiledialog(string title, const char* path, string& out);
  virtual bool savefiledialog(string title, const char* path, string& out);
  virtual int spare1();
  virtual bool askyesno(string question);
  virtual int askyesnocancel(string question);
  virtual bool askretry(string question);
  virtual bool askok(string question);
  virtual void spare2(string text);
  virtual void spare3();
  virtual string listfiles(const char* pattern);
  virtual string listfolders(const char* pattern);
  virtual void findfiles(const char* pattern, TCntVec<FileRec>& list);
  virtual bool copyfile(const char* source, const char* target);
  virtual bool makedirectory(const char* path);
  virtual void makeupper(char* text);
  virtual void makelower(char* text);
  virtual int compare(const char* a, const char* b);
  virtual int comparenocase(const char* a, const char* b);
  virtual MMemBlock* newmemblock(int size);
  virtual int spare4(int n, string text);

  // Receiver of the output of systemmessage and showexception; null when none is set, and cleared
  // by the destructor of the object it names.
  static MSystem* systemobject;

  // One-time set-ups run by the first constructed system object (scanner
  // classes, basic record types). Units register them before that.
  typedef void (*SetupFn)();
  // A function already registered is ignored; a 33rd distinct one raises an assertion.
  static void addsetup(SetupFn fn);
};

void systemmessage(const char* text);
// Writes the message with errwrite and, when systemobject is set, also shows it with showerror.
void showexception(const MException& e);

}  // namespace mabo
