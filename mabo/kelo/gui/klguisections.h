// The interfaces of the GUI wrappers, one KELO_SECTION(interface, included
// interface) each, with the base each includes: the binding-prelude
// generator writes these sections even while they have no natives, so that
// every wrapper finds its interface. An empty include takes in
// "Object.instance" alone. The includer defines KELO_SECTION; no include
// guard.

KELO_SECTION("Component.instance", "")
KELO_SECTION("Control.instance", "Component.instance")
KELO_SECTION("Window.instance", "Control.instance")
KELO_SECTION("Form.instance", "Component.instance")
KELO_SECTION("ListBox.instance", "Control.instance")
KELO_SECTION("PackedList.instance", "Control.instance")
KELO_SECTION("RadioGroup.instance", "Control.instance")
KELO_SECTION("ColorTable.instance", "Control.instance")
KELO_SECTION("Button.instance", "Control.instance")
KELO_SECTION("SpeedButton.instance", "Control.instance")
KELO_SECTION("SpeedGroup.instance", "Control.instance")
KELO_SECTION("Edit.instance", "Control.instance")
KELO_SECTION("Memo.instance", "Control.instance")
KELO_SECTION("Label.instance", "Control.instance")
KELO_SECTION("WrapLabel.instance", "Control.instance")
KELO_SECTION("Table.instance", "Control.instance")
KELO_SECTION("Tree.instance", "Control.instance")
KELO_SECTION("MenuItem.instance", "Component.instance")
KELO_SECTION("Printer.instance", "Component.instance")
KELO_SECTION("PaintBox.instance", "Control.instance")
KELO_SECTION("Timer.instance", "Component.instance")
KELO_SECTION("PropertyList.instance", "Control.instance")
KELO_SECTION("Console.instance", "Component.instance")
KELO_SECTION("Pager.instance", "Control.instance")
KELO_SECTION("TrackBar.instance", "Control.instance")
KELO_SECTION("CheckBox.instance", "Control.instance")
KELO_SECTION("HTMLView.instance", "Control.instance")
KELO_SECTION("CheckList.instance", "Control.instance")
KELO_SECTION("ScrolledPainter.instance", "Control.instance")
KELO_SECTION("Settings.instance", "Control.instance")
KELO_SECTION("WaitWindow.instance", "Component.instance")
KELO_SECTION("ApplicationClass.instance", "Component.instance")
