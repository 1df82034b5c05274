// The music natives in registration order, one KELO_NATIVE(registered name,
// handler) per native: the registrar expands them into its addsub calls and
// the binding-prelude generator into the declarations scripts reach the
// natives through. The includer defines KELO_NATIVE; no include guard.
//
// Each class is one block, in this order: Notepart, NoteLine, NPElem,
// NPNote, NPPause, NoteEditor, Tone, TactType, MidiStream, MidiPlayer. A
// block is filled in its place when its natives arrive; within a block the
// order is the overload order.

// ---- Notepart: not built yet (17 natives) ----

// ---- NoteLine: not built yet (22 natives) ----

// ---- NPElem: not built yet (7 natives) ----

// ---- NPNote: not built yet (6 natives) ----

// ---- NPPause: not built yet (1 natives) ----

// ---- NoteEditor: not built yet (25 natives) ----

// ---- Tone: not built yet (11 natives) ----

// ---- TactType: not built yet (3 natives) ----

// ---- MidiStream: not built yet (3 natives) ----

// ---- MidiPlayer: not built yet (4 natives) ----
