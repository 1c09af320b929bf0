// Included before every file of a test folder's program (see
// tests/app/CMakeLists.txt). Each test file keeps its QTEST_MAIN,
// QTEST_GUILESS_MAIN or WARDEYE_QTEST_ENTRY; instead of a main() of its own
// it registers that body under its file's name (tst_x.cpp: "tst_x"), and the
// folder's program runs the one its first argument names, in a process of
// its own, with the arguments after it.
#pragma once

#include <QtTest/QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace wardeye_qtest {

using Entry = int (*)(int, char**);

inline std::map<std::string, Entry>& entries()
{
    static std::map<std::string, Entry> registered;
    return registered;
}

// The test's name: its file's name without folder and extension.
inline std::string nameOfFile(const char* file)
{
    std::string name(file);
    const std::string::size_type slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::string::size_type dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

struct Registrar
{
    Registrar(const char* file, Entry entry)
    {
        const std::string name = nameOfFile(file);
        if (!entries().emplace(name, entry).second) {
            std::fprintf(stderr, "two tests named %s in one program\n", name.c_str());
            std::abort();
        }
    }
};

} // namespace wardeye_qtest

// WARDEYE_QTEST_ENTRY(TestObject)(int argc, char** argv) { ... }: the body of
// the file's test run, in place of main().
#define WARDEYE_QTEST_ENTRY(TestObject)                                                                                \
    static int wardeyeQtestEntry_##TestObject(int, char**);                                                            \
    static const ::wardeye_qtest::Registrar wardeyeQtestRegistrar_##TestObject(__FILE__,                               \
                                                                               &wardeyeQtestEntry_##TestObject);       \
    static int wardeyeQtestEntry_##TestObject

// QtTest's own mains, with the same bodies (QTEST_MAIN_IMPL is the one for
// the widgets module).
#undef QTEST_MAIN
#define QTEST_MAIN(TestObject)                                                                                         \
    WARDEYE_QTEST_ENTRY(TestObject)(int argc, char** argv)                                                             \
    {                                                                                                                  \
        QTEST_MAIN_IMPL(TestObject)                                                                                    \
    }

#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject)                                                                                 \
    WARDEYE_QTEST_ENTRY(TestObject)(int argc, char** argv)                                                             \
    {                                                                                                                  \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        QCoreApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
