#ifndef SIMCLOUD_MEDIA_FREENAME_H
#define SIMCLOUD_MEDIA_FREENAME_H

#include <string>
#include <vector>

namespace simcloud {

// One file of a set that takes a name together: the finished file at
// `temp`, to be named `<stem><extension>`. An empty `temp` writes nothing
// but keeps the set off a suffix where that name is taken, so that a file of
// the set never sits beside another set's file of the same stem: the name is
// held (an empty file) while the set is named, and let go afterwards.
struct FreeNamePart
{
    std::string temp;
    std::string extension;
};

// Names the finished files of `parts` `<stem><extension>`, or with the first
// suffix `_1`, `_2`, ... under which every one of them is free, and returns
// the stem taken (empty on failure, when the temporary files stay for the
// caller to remove). Only a taken name moves on to the next suffix; any
// other error (a name too long, a folder gone) fails at once. A file already there is never replaced: each name is
// claimed by a hard link, or where the file system has none by an exclusive
// create that the file then moves onto, so two jobs that finish at once
// never take one name. A set is claimed whole or not at all; on success the
// temporary names are gone.
std::string placeUnderFreeName(const std::string& stem, const std::vector<FreeNamePart>& parts);

} // namespace simcloud

#endif // SIMCLOUD_MEDIA_FREENAME_H
