// libx265 (used by a decoder test to make HEVC input) keeps blocks of its
// encoder after the encoder is closed; they are the library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libx265.so\n";
}
