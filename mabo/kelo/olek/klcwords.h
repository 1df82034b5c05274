// The words of the compiled text format, one definition for the compiler
// that writes them and the VM's loader that reads them: the line keywords,
// the header keys, the section suffixes, the procedure names the compiler
// generates and the property names generated code reserves. Also the
// lengths the loader reads and the separator comments the compiler writes.
#pragma once

namespace kelo::klc {

// Lines that start with it are comments wherever a section, a header line
// or a procedure may start.
inline constexpr char COMMENT = ';';
// What the compiler writes before every section and before every procedure.
inline constexpr const char* SECTIONSEPARATOR = ";=========================";
inline constexpr const char* PROCSEPARATOR = ";------------------------";

// A section name ends at the first of these (or the end of the text).
inline constexpr const char* SECTIONNAMEENDS = ": \n\r";
// The loader keeps at most this many bytes of a section or procedure name
// and of a header key, and reads at most MAXVALUE bytes of a header value.
inline constexpr int MAXNAME = 255;
inline constexpr int MAXVALUE = 4095;
// Between the key and the value of a header line.
inline constexpr char HEADERSEP = '=';
// Between the procedure name and the priority of an "initproc" value.
inline constexpr const char* INITPROCSEP = ",";

// Line keywords.
inline constexpr const char* INTERFACE = "interface";
inline constexpr const char* BEGIN = "begin";
inline constexpr const char* SUB = "sub";
inline constexpr const char* CODE = "code";
inline constexpr const char* END = "end";
inline constexpr const char* NATIVE = "native";

// Header keys (key=value lines between the section line and "begin").
inline constexpr const char* INITPROC = "initproc";
inline constexpr const char* AUTOCREATE = "autocreate";
inline constexpr const char* USEMOD = "usemod";
inline constexpr const char* USELIB = "uselib";
inline constexpr const char* REQUIRE = "require";
inline constexpr const char* INCLUDE = "include";
inline constexpr const char* CREATORAS = "creatoras";
inline constexpr const char* CREATOR = "creator";

// Section name suffixes.
inline constexpr const char* MODULESUFFIX = ".module";
inline constexpr const char* INCLUDABLESUFFIX = ".module.includable";
inline constexpr const char* INSTANCESUFFIX = ".instance";
inline constexpr const char* CLASSSUFFIX = ".class";

// Generated procedure names; those ending in ':' are followed by a name.
inline constexpr const char* REGISTERMODULE = "@registermodule";
inline constexpr const char* INIT = "@init";
inline constexpr const char* INITINCLUDABLE = "@init:";
inline constexpr const char* MAKEISLIST = "@makeislist";
inline constexpr const char* CREATECLASSES = "@createclasses";
inline constexpr const char* GETCLASS = "getClass";
inline constexpr const char* INITINSTANCE = "@init_instance:";
inline constexpr const char* CONSTRUCTOR = "@constructor";
inline constexpr const char* OPNEW = "op:new";
inline constexpr const char* INLINEPREFIX = "@inline";
inline constexpr const char* GETPREFIX = "get:";
inline constexpr const char* SETPREFIX = "set:";

// What generated code calls on the system object for every class, and the
// class every other class derives from.
inline constexpr const char* CREATEISLIST = "createIsList";
inline constexpr const char* OBJECTCLASS = "Object";

// Reserved property names.
inline constexpr const char* MODULEPROP = "@module";
inline constexpr const char* CLASSNAMEPROP = "@classname";
inline constexpr const char* SUPERNAMEPROP = "@supername";
inline constexpr const char* FUNCPARENTPROP = "@funcparent";
inline constexpr const char* VALUEPROP = "value";

}  // namespace kelo::klc
