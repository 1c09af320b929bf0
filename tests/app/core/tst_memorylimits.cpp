#include "MemoryLimits.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Blocks pass through here so that the compiler keeps each malloc and free:
// a block that nothing reads may be left out whole.
void* volatile gSink = nullptr;

class TestMemoryLimits : public QObject
{
    Q_OBJECT

private slots:
    // A large block freed does not draw the next large blocks into the
    // arenas: each is mapped on its own, so freeing it gives its pages back.
    // With glibc's rising threshold the 8 MiB block freed first lifts the
    // threshold past the blocks after it, which then stay in the heap.
    void largeBlocksStayMappedAfterALargeFree_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::newRow("the threshold") << MemoryLimits::kMmapThreshold;
        QTest::newRow("a 1280x720 picture") << 1280 * 720 * 4;
        QTest::newRow("a 1920x1080 picture") << 1920 * 1080 * 4;
    }

    void largeBlocksStayMappedAfterALargeFree()
    {
#if !defined(__GLIBC__) || defined(WARDEYE_SANITIZER_ALLOCATOR) || __GLIBC__ < 2                                       \
    || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 33)
        QSKIP("glibc's own allocator only");
#else
        QFETCH(int, bytes);
        MemoryLimits::mapLargeBlocks();
        void* first = std::malloc(8 * 1024 * 1024);
        QVERIFY(first);
        std::memset(first, 1, 8 * 1024 * 1024);
        gSink = first;
        std::free(gSink);

        const size_t mappedBefore = mallinfo2().hblkhd;
        void* next = std::malloc(static_cast<size_t>(bytes));
        QVERIFY(next);
        std::memset(next, 1, static_cast<size_t>(bytes));
        gSink = next;
        const size_t mappedWith = mallinfo2().hblkhd;
        std::free(gSink);
        QVERIFY2(mappedWith >= mappedBefore + static_cast<size_t>(bytes),
                 qPrintable(QStringLiteral("%1 bytes came from the arenas").arg(bytes)));
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);
#endif
    }

    // A block under the threshold stays in the arenas, as small ones must:
    // a mapping per small block would cost a system call each.
    void smallBlocksStayInTheArenas()
    {
#if !defined(__GLIBC__) || defined(WARDEYE_SANITIZER_ALLOCATOR) || __GLIBC__ < 2                                       \
    || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 33)
        QSKIP("glibc's own allocator only");
#else
        MemoryLimits::mapLargeBlocks();
        const size_t mappedBefore = mallinfo2().hblkhd;
        void* small = std::malloc(MemoryLimits::kMmapThreshold / 4);
        QVERIFY(small);
        gSink = small;
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);
        std::free(gSink);
#endif
    }
};

QTEST_GUILESS_MAIN(TestMemoryLimits)
#include "tst_memorylimits.moc"
