#pragma once

namespace simcloud {

// Opens the codec libraries now if they are not open yet. A stream calls it
// when it is made, so that its first fetch does not wait for them.
void openCodecLibraries();

} // namespace simcloud
