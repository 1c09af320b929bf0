#ifndef KORVANE_WVIDEOTRANSCODING_H
#define KORVANE_WVIDEOTRANSCODING_H

#include <string>
#include <vector>

class WVideoTransCodingPrivate;

// Converts media files copied from a device's storage card into MP4 files in
// a folder. The SDK writes the files; the notices below report them.
//
// The notices run on SDK threads, one at a time for one object, with no lock
// of the library held. The conversion reports each file it wrote
// (onFileFinish), then its end (onFinished, once progress reached a total
// above 0), or a failure (onTransFailed). Nothing comes after onFinished or
// onTransFailed. Destroying the object stops a running conversion; no notice
// reaches it afterwards. A derived class that may be destroyed while a
// conversion runs calls stopTrans() in its own destructor.
class WVideoTransCoding
{
public:
    WVideoTransCoding();
    ~WVideoTransCoding();
    WVideoTransCoding(const WVideoTransCoding&) = delete;
    WVideoTransCoding& operator=(const WVideoTransCoding&) = delete;

    // False while converting, or when the SDK refused. The folder as UTF-8.
    virtual bool videoTransCodingToMap4(const std::vector<std::string>& files, const std::string& folder);
    // Stops a running conversion; releases a finished one.
    virtual void stopTrans();
    // Not failed and a conversion held (also after onFinished, until
    // stopTrans).
    virtual bool isTransCoding();
    // Set by a failure; stays set.
    virtual bool isTransFailed();
    virtual int getTransProgress();
    virtual int getTransTotal();
    // Progress equals total and is above 0.
    virtual bool isTransFinished();
    // The MP4 files written, in order; a copy.
    virtual std::vector<std::string> getFilePathList();

    virtual void onProgressChange() {}
    virtual void onFileFinish(std::string path) {}
    virtual void onFinished() {}
    virtual void onTransFailed() {}

private:
    WVideoTransCodingPrivate* d;
};

#endif
