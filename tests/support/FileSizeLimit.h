// A full disk, for the process that makes one: while a FileSizeLimit lives,
// no file can grow past the given size. A write beyond it fails with EFBIG
// (SIGXFSZ is ignored meanwhile, so that it does not end the process), the
// way a write into a full file system fails. The limit and the signal's
// handler are restored when it goes, or at lift().
#ifndef TESTS_SUPPORT_FILESIZELIMIT_H
#define TESTS_SUPPORT_FILESIZELIMIT_H

#include <csignal>

#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
        if (!active_)
            std::signal(SIGXFSZ, handler_);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool active() const { return active_; }
    void lift()
    {
        if (!active_)
            return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
        active_ = false;
    }

private:
    struct rlimit saved_
    {
    };
    void (*handler_)(int) = SIG_DFL;
    bool active_ = false;
};

#endif // TESTS_SUPPORT_FILESIZELIMIT_H
