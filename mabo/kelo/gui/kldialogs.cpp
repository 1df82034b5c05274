// The OpenDialog, SaveDialog and ColorDialog natives: objects that own a
// platform dialog, and the static runs of the platform's services.
#include "mabo/kelo/gui/kldialogs.h"

#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// The unique_ptr takes d, so the platform dialog is deleted along with the script object.
klOpenDialog::klOpenDialog(Runtime* rt, aws::OpenDialog* d) : klObject(rt, "OpenDialog.instance"), dialog(d) {}
const char* klOpenDialog::classname() const { return "kelo::klOpenDialog"; }

klSaveDialog::klSaveDialog(Runtime* rt, aws::SaveDialog* d) : klObject(rt, "SaveDialog.instance"), dialog(d) {}
const char* klSaveDialog::classname() const { return "kelo::klSaveDialog"; }

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::result;

// The element type of the wrapper's dialog member: aws::OpenDialog for klOpenDialog and
// aws::SaveDialog for klSaveDialog.
template <class W>
using DialogOf = typename decltype(W::dialog)::element_type;

// "this"'s dialog, or null when the call is not taken.
template <class W, class... Args>
DialogOf<W>* acceptdialog(Interpreter* ip, int argc, klObject**& a) {
  a = acceptnative<W, Args...>(ip, argc);
  // a stays null when the call is not taken, and then no dialog is read.
  return a ? thisas<W>(ip, argc)->dialog.get() : nullptr;
}

template <class W, mabo::string (DialogOf<W>::*Get)()>
bool gettext(Interpreter* ip, int argc) {
  klObject** a;
  auto* d = acceptdialog<W>(ip, argc, a);
  // The text goes back through nativeresult::text; a null dialog pointer leaves the call untaken.
  return d && nativeresult::text(ip, argc, (d->*Get)());
}

template <class W, void (DialogOf<W>::*Set)(mabo::string)>
bool settext(Interpreter* ip, int argc) {
  klObject** a;
  // One argument of any kind, which the setter gets as text by tostring.
  auto* d = acceptdialog<W, AnyArg>(ip, argc, a);
  if (!d) return false;
  (d->*Set)(a[0]->tostring());
  return none(ip, argc);
}

template <class W>
bool execute(Interpreter* ip, int argc) {
  klObject** a;
  auto* d = acceptdialog<W>(ip, argc, a);
  // The execute answer is given back as a script truth value.
  return d && nativeresult::truth(ip, argc, d->execute());
}

using Open = aws::OpenDialog;
using Save = aws::SaveDialog;

}  // namespace

// ---- OpenDialog ----

bool OpenDialog_run(Interpreter* ip, int argc) {
  // The static run takes no "this", and its one argument, as text, is the filter.
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  // The result is runopendialog's: the chosen path as a String, or the script null.
  return a && result(ip, argc, runopendialog(a[0]->tostring(), ip->runtime));
}

bool OpenDialog_execute(Interpreter* ip, int argc) { return execute<klOpenDialog>(ip, argc); }
bool OpenDialog_get_file(Interpreter* ip, int argc) { return gettext<klOpenDialog, &Open::getfile>(ip, argc); }
bool OpenDialog_set_file(Interpreter* ip, int argc) { return settext<klOpenDialog, &Open::setfile>(ip, argc); }
bool OpenDialog_get_initialDir(Interpreter* ip, int argc) {
  return gettext<klOpenDialog, &Open::getinitialdir>(ip, argc);
}
bool OpenDialog_set_initialDir(Interpreter* ip, int argc) {
  return settext<klOpenDialog, &Open::setinitialdir>(ip, argc);
}
// The files text has a getter and no setter.
bool OpenDialog_get_files(Interpreter* ip, int argc) { return gettext<klOpenDialog, &Open::getfiles>(ip, argc); }
bool OpenDialog_get_filter(Interpreter* ip, int argc) { return gettext<klOpenDialog, &Open::getfilter>(ip, argc); }
bool OpenDialog_set_filter(Interpreter* ip, int argc) { return settext<klOpenDialog, &Open::setfilter>(ip, argc); }

bool OpenDialog_get_multiSelect(Interpreter* ip, int argc) {
  klObject** a;
  Open* d = acceptdialog<klOpenDialog>(ip, argc, a);
  // The multi-select flag is read straight from the platform dialog.
  return d && nativeresult::truth(ip, argc, d->getmultiselect());
}

bool OpenDialog_set_multiSelect(Interpreter* ip, int argc) {
  klObject** a;
  Open* d = acceptdialog<klOpenDialog, AnyArg>(ip, argc, a);
  if (!d) return false;
  // Any value is accepted and turned into a flag by tobool.
  d->setmultiselect(a[0]->tobool());
  return none(ip, argc);
}

bool OpenDialog_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  // Each new OpenDialog object owns a dialog the GUI system made just for it.
  return result(ip, argc, new klOpenDialog(ip->runtime, guisystem()->createopendialog()));
}

// ---- SaveDialog ----

bool SaveDialog_run(Interpreter* ip, int argc) {
  // The same static form as OpenDialog.run, with the save dialog.
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  return a && result(ip, argc, runsavedialog(a[0]->tostring(), ip->runtime));
}

bool SaveDialog_execute(Interpreter* ip, int argc) { return execute<klSaveDialog>(ip, argc); }
bool SaveDialog_get_initialDir(Interpreter* ip, int argc) {
  return gettext<klSaveDialog, &Save::getinitialdir>(ip, argc);
}
bool SaveDialog_set_initialDir(Interpreter* ip, int argc) {
  return settext<klSaveDialog, &Save::setinitialdir>(ip, argc);
}
bool SaveDialog_get_file(Interpreter* ip, int argc) { return gettext<klSaveDialog, &Save::getfile>(ip, argc); }
bool SaveDialog_set_file(Interpreter* ip, int argc) { return settext<klSaveDialog, &Save::setfile>(ip, argc); }

bool SaveDialog_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  // Each new SaveDialog object owns its own platform save dialog.
  return result(ip, argc, new klSaveDialog(ip->runtime, guisystem()->createsavedialog()));
}

bool SaveDialog_get_filter(Interpreter* ip, int argc) { return gettext<klSaveDialog, &Save::getfilter>(ip, argc); }
bool SaveDialog_set_filter(Interpreter* ip, int argc) { return settext<klSaveDialog, &Save::setfilter>(ip, argc); }

// ---- ColorDialog ----

bool ColorDialog_run(Interpreter* ip, int argc) {
  // The one argument, as text, is the starting colour; the result is the colour text or the script
  // null.
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  return a && result(ip, argc, runcolordialog(a[0]->tostring(), ip->runtime));
}

}  // namespace natives

}  // namespace kelo
