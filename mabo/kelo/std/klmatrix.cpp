// klMatrix and the Matrix natives.
#include "mabo/kelo/std/klmatrix.h"

#include <vector>

#include "mabo/com/utils.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

klMatrix::klMatrix(Runtime* rt, const char* interfacename) : klHasItems(rt, interfacename) {}

const char* klMatrix::classname() const { return "kelo::klMatrix"; }

// Multiplies the extents into a cell count, giving up at the first negative extent or as soon as
// the count passes MAXCELLS, so extents stays untouched on failure. A zero extent passes and gives
// a matrix with no cells. Example: dims {3,4} gives 12 null cells.
bool klMatrix::create(const mabo::TCntVec<int32_t>& dims) {
  int64_t cells = 1;
  for (int32_t d : dims) {
    if (d < 0) return false;
    cells *= d;  // stays within 2^26 * 2^31 before the test below
    if (cells > MAXCELLS) return false;
  }
  extents = dims;
  klObject* null = runtime->getnull();
  for (int64_t i = 0; i < cells; ++i) items.add(null);
  return true;
}

// Row-major: each step scales the position by the extent and adds the index. With extents {3,4}
// and indexes {2,1}, p goes 0*3+2 = 2, then 2*4+1 = 9. The index count must equal the dimension
// count.
int32_t klMatrix::position(const int32_t* indexes, int n, mabo::string& message) const {
  if (n != extents.count()) {
    message = mabo::fmtstr("Matrix error:matrix is %d-d, access is %d-d", extents.count(), n);
    return -1;
  }
  int32_t p = 0;
  for (int j = 0; j < n; ++j) {
    int32_t d = extents[j], i = indexes[j];
    if (i < 0 || i >= d) {
      message = mabo::fmtstr("%d-th index out of range,valid 0..%d, got %d", j + 1, d - 1, i);
      return -1;
    }
    p = p * d + i;
  }
  return p;
}

// Inverts position by peeling indexes off from the last dimension. With p = 9 and extents {3,4}:
// 9%4 = 1 leaves p = 2, then 2%3 = 2, giving {2,1}.
mabo::TCntVec<int32_t> klMatrix::indexesof(int32_t p) const {
  mabo::TCntVec<int32_t> r;
  for (int j = 0; j < extents.count(); ++j) r.add(0);
  for (int j = extents.count() - 1; j >= 0; --j) {
    r[j] = p % extents[j];
    p /= extents[j];
  }
  return r;
}

namespace {

klMatrix* thismatrix(Interpreter* ip, int argc) { return static_cast<klMatrix*>(ip->getthis(argc)); }

using nativeresult::result;

// Returns true so the native counts as handled, with the error left set on the interpreter.
bool failure(Interpreter* ip, const mabo::string& message) {
  ip->seterror(message);
  return true;
}

// The cell the arguments address, or -1 after raising the error.
int32_t address(Interpreter* ip, klMatrix* m, klObject** a, int n) {
  // The one spare slot keeps the buffer non-empty when n is 0.
  std::vector<int32_t> indexes(size_t(n) + 1);
  for (int i = 0; i < n; ++i) indexes[size_t(i)] = a[i]->toint();
  mabo::string message;
  int32_t p = m->position(indexes.data(), n, message);
  if (p < 0) failure(ip, message);
  return p;
}

}  // namespace

namespace natives {

bool Matrix_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMatrix>(ip, argc, VARIADIC);
  if (!a) return false;
  klMatrix* m = thismatrix(ip, argc);
  // Every argument is an index.
  int32_t p = address(ip, m, a, argc);
  if (p < 0) return true;
  return result(ip, argc, m->items[p]->addref());
}

bool Matrix_op_set_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMatrix, AnyArg>(ip, argc, VARIADIC);
  if (!a) return false;
  klMatrix* m = thismatrix(ip, argc);
  // The last argument is the value and the ones before it are indexes.
  int32_t p = address(ip, m, a, argc - 1);
  if (p < 0) return true;
  klObject* value = a[argc - 1];
  // The new value gets its reference before the old one is released, so storing the object already
  // in the cell keeps it alive.
  klObject* old = m->items.items[p];
  m->items.items[p] = value->addref();
  old->release();
  return result(ip, argc, value->addref());
}

bool Matrix_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis>(ip, argc, VARIADIC);
  if (!a) return false;
  mabo::TCntVec<int32_t> dims;
  for (int i = 0; i < argc; ++i) dims.add(a[i]->toint());
  klMatrix* m = new klMatrix(ip->runtime);
  // A rejected extent list releases the fresh matrix and raises the error instead of returning it.
  if (!m->create(dims)) {
    m->release();
    return failure(ip, "Matrix error:bad extent");
  }
  return result(ip, argc, m);
}

bool Matrix_fill(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMatrix, AnyArg>(ip, argc);
  if (!a) return false;
  klMatrix* m = thismatrix(ip, argc);
  for (int i = 0; i < m->items.count(); ++i) {
    klObject* old = m->items.items[i];
    m->items.items[i] = a[0]->addref();
    old->release();
  }
  return result(ip, argc, makenull(ip->runtime));
}

bool Matrix_search(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klMatrix, AnyArg>(ip, argc);
  if (!a) return false;
  klMatrix* m = thismatrix(ip, argc);
  // The search gives a linear position, which is turned into the script's index list.
  int i = klHasItems::search(m, a[0]);
  if (i < 0) return result(ip, argc, makenull(ip->runtime));
  return result(ip, argc, makemultiindex(m->indexesof(i), ip->runtime));
}

bool Matrix_clone(Interpreter* ip, int argc) {
  if (!acceptnative<klMatrix>(ip, argc)) return false;
  klMatrix* m = thismatrix(ip, argc);
  klMatrix* c = new klMatrix(ip->runtime);
  // The items are copied first, then the extents, so the clone addresses cells in the same way.
  klHasItems::assign(c, m);
  c->extents = m->extents;
  return result(ip, argc, c);
}

}  // namespace natives

}  // namespace kelo
