#ifndef SIMCLOUD_DEMOWORLD_H
#define SIMCLOUD_DEMOWORLD_H

namespace simcloud {

// The demo world (simcloud/worlds/demo.json), compiled into the library so
// that it is found from any working folder. NUL-terminated; the size leaves
// the terminator out.
extern const char* const kDemoWorld;
extern const unsigned long kDemoWorldSize;

} // namespace simcloud

#endif // SIMCLOUD_DEMOWORLD_H
