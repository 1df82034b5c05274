// The natives every object has, registered by a step of their own right
// after the standard natives, one KELO_NATIVE(registered name, handler) per
// native (see klstdnames.h). "isInstanceOf" is what the "is" operator calls.
// No include guard.

KELO_NATIVE("Object_isInstanceOf_1_", Object_isInstanceOf)
