#ifndef WARDEYE_ACCOUNTDATAFILE_H
#define WARDEYE_ACCOUNTDATAFILE_H

#include <QString>

// The account's local data documents (device.data, group.data): JSON objects
// holding one array under a fixed key.
namespace AccountDataFile {

// The document's text, or an empty text when the file is missing or empty.
// A file that does not hold such a document (cut short, random bytes, another
// shape) is copied aside to "<path>.corrupt", with a warning, and read as
// empty, so the next save replaces it without losing what it held.
QString read(const QString& path, const QString& arrayKey);

// Removes what saves killed before their rename left beside the documents:
// the temporary files "group.data.XXXXXX" and "device.data.XXXXXX" (six
// letters or digits) in every account's folder under `dataFolder`/data/.
// Run once at start, by the one running copy. Returns how many it removed.
int removeLeftovers(const QString& dataFolder);

} // namespace AccountDataFile

#endif // WARDEYE_ACCOUNTDATAFILE_H
