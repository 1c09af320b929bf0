#ifndef SIMCLOUD_WORLDLOADER_H
#define SIMCLOUD_WORLDLOADER_H

#include "WorldModel.h"

#include <string>

namespace simcloud {

// Reads a world file (JSON) into WorldData. The whole document is checked
// before anything is returned: a malformed or inconsistent world fails with a
// message that names the place ("devices[3].media.frameRate: ...") and leaves
// *out untouched. Never throws.
class WorldLoader
{
public:
    static bool parse(const std::string& text, WorldData* out, std::string* error);
    static bool parseFile(const std::string& path, WorldData* out, std::string* error);
};

} // namespace simcloud

#endif // SIMCLOUD_WORLDLOADER_H
