/*
 * Holds QAESEncryption to published AES test vectors and to its own rules for padding and bad
 * input. Text goes through encode and back through decode, whose result still carries the padding
 * until removePadding takes it off. The static functions are checked beside the member functions.
 * Wrong key, IV or cipher text lengths must give an empty array. The tests share only constants,
 * and each builds its own cipher object, so they do not depend on the order in which they run.
 */
#include "QAESEncryption.h"

#include <QtTest>

// QTest keeps table cells by their meta type, so the enums are declared to it before addColumn and
// QFETCH name them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QAESEncryption::Aes)
Q_DECLARE_METATYPE(QAESEncryption::Mode)
Q_DECLARE_METATYPE(QAESEncryption::Padding)

namespace {

// fromHex skips characters that are not hex digits instead of failing, so a mistyped constant
// shows up as a shorter or different array, not as an error here.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

const char* kKey128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char* kKey192 = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
const char* kKey256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* kIv = "000102030405060708090a0b0c0d0e0f";
// Four blocks of 16 bytes, 64 in all, so the chained modes go on past the IV and use earlier
// blocks too.
const char* kPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

} // namespace

class tst_QAESEncryption : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before vectors() and then runs that once per row; the _data suffix ties the
    // two together. The values streamed into a row must follow the order and types of the columns.
    void vectors_data()
    {
        QTest::addColumn<QAESEncryption::Aes>("level");
        QTest::addColumn<QAESEncryption::Mode>("mode");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("iv");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");

        // FIPS-197, appendix C.
        const QByteArray fipsPlain = hex("00112233445566778899aabbccddeeff");
        // ECB uses no IV, so its rows pass an empty one, and the cipher must accept that in this
        // mode.
        QTest::newRow("FIPS-197 C.1 AES-128")
            << QAESEncryption::AES_128 << QAESEncryption::ECB << hex("000102030405060708090a0b0c0d0e0f") << QByteArray()
            << fipsPlain << hex("69c4e0d86a7b0430d8cdb78070b4c55a");
        QTest::newRow("FIPS-197 C.2 AES-192")
            << QAESEncryption::AES_192 << QAESEncryption::ECB << hex("000102030405060708090a0b0c0d0e0f1011121314151617")
            << QByteArray() << fipsPlain << hex("dda97ca4864cdfe06eaf70a0ec0d7191");
        QTest::newRow("FIPS-197 C.3 AES-256") << QAESEncryption::AES_256 << QAESEncryption::ECB
                                              << hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
                                              << QByteArray() << fipsPlain << hex("8ea2b7ca516745bfeafc49904b496089");

        // SP 800-38A, appendix F.
        QTest::newRow("SP 800-38A F.1.1 ECB-AES128")
            << QAESEncryption::AES_128 << QAESEncryption::ECB << hex(kKey128) << QByteArray() << hex(kPlain)
            << hex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                   "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
        QTest::newRow("SP 800-38A F.1.3 ECB-AES192")
            << QAESEncryption::AES_192 << QAESEncryption::ECB << hex(kKey192) << QByteArray() << hex(kPlain)
            << hex("bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
                   "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e");
        QTest::newRow("SP 800-38A F.1.5 ECB-AES256")
            << QAESEncryption::AES_256 << QAESEncryption::ECB << hex(kKey256) << QByteArray() << hex(kPlain)
            << hex("f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
                   "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7");
        // From here on the rows need a 16-byte IV: CBC mixes it into the first block, and each
        // later block takes the cipher block before it.
        QTest::newRow("SP 800-38A F.2.1 CBC-AES128")
            << QAESEncryption::AES_128 << QAESEncryption::CBC << hex(kKey128) << hex(kIv) << hex(kPlain)
            << hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                   "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
        QTest::newRow("SP 800-38A F.2.5 CBC-AES256")
            << QAESEncryption::AES_256 << QAESEncryption::CBC << hex(kKey256) << hex(kIv) << hex(kPlain)
            << hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                   "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
        QTest::newRow("SP 800-38A F.3.13 CFB128-AES128")
            << QAESEncryption::AES_128 << QAESEncryption::CFB << hex(kKey128) << hex(kIv) << hex(kPlain)
            << hex("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                   "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
        // The first 16 bytes equal those of the CFB row, since both modes XOR the first plain
        // block with the encrypted IV. They part at the second block, where CFB encrypts the
        // previous cipher block and OFB encrypts its own previous output.
        QTest::newRow("SP 800-38A F.4.1 OFB-AES128")
            << QAESEncryption::AES_128 << QAESEncryption::OFB << hex(kKey128) << hex(kIv) << hex(kPlain)
            << hex("3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
                   "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e");
    }

    void vectors()
    {
        QFETCH(QAESEncryption::Aes, level);
        QFETCH(QAESEncryption::Mode, mode);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, iv);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);

        // Whole blocks: no padding is added with ZERO or ISO.
        for (QAESEncryption::Padding padding : {QAESEncryption::ZERO, QAESEncryption::ISO}) {
            // One object both encodes and decodes, so nothing left over from encode may alter
            // decode. A failed QCOMPARE leaves the function, so the later padding and the static
            // calls then go unchecked for that row.
            QAESEncryption aes(level, mode, padding);
            QCOMPARE(aes.encode(plain, key, iv).toHex(), cipher.toHex());
            QCOMPARE(aes.decode(cipher, key, iv).toHex(), plain.toHex());
        }
        // The static calls take the same settings as arguments and must agree with the object's
        // results.
        QCOMPARE(QAESEncryption::Crypt(level, mode, plain, key, iv, QAESEncryption::ZERO), cipher);
        QCOMPARE(QAESEncryption::Decrypt(level, mode, cipher, key, iv, QAESEncryption::ZERO), plain);
    }

    // FIPS-197 appendix A: the last round key of each expansion.
    void expandKey_data()
    {
        QTest::addColumn<QAESEncryption::Aes>("level");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("lastWord");

        // The size is 16 bytes for each round plus one block more: 10 rounds give 176, 12 give 208
        // and 14 give 240.
        QTest::newRow("AES-128") << QAESEncryption::AES_128 << hex(kKey128) << 176 << hex("b6630ca6");
        QTest::newRow("AES-192") << QAESEncryption::AES_192 << hex(kKey192) << 208 << hex("01002202");
        QTest::newRow("AES-256") << QAESEncryption::AES_256 << hex(kKey256) << 240 << hex("706c631e");
    }

    void expandKey()
    {
        QFETCH(QAESEncryption::Aes, level);
        QFETCH(QByteArray, key);
        QFETCH(int, size);
        QFETCH(QByteArray, lastWord);

        const QByteArray expanded = QAESEncryption::ExpandKey(level, QAESEncryption::ECB, key);
        QCOMPARE(expanded.size(), size);
        // The schedule starts with the key itself, unchanged: 16, 24 or 32 bytes.
        QCOMPARE(expanded.left(key.size()), key);
        // Only the last 4 bytes are compared. Each word is built from earlier ones, so a slip
        // early in the schedule carries on towards the end.
        QCOMPARE(expanded.right(4).toHex(), lastWord.toHex());
    }

    void padding_data()
    {
        QTest::addColumn<QAESEncryption::Padding>("padding");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("added");

        // 5 bytes need 11 more to fill a block of 16. ZERO adds 11 zero bytes, PKCS7 adds 11 bytes
        // of value 0x0b, and ISO adds 0x80 and then 10 zeros.
        QTest::newRow("zero, 5 bytes") << QAESEncryption::ZERO << 5 << QByteArray(11, '\0');
        QTest::newRow("zero, whole block") << QAESEncryption::ZERO << 16 << QByteArray();
        QTest::newRow("pkcs7, 5 bytes") << QAESEncryption::PKCS7 << 5 << QByteArray(11, '\x0b');
        QTest::newRow("pkcs7, 15 bytes") << QAESEncryption::PKCS7 << 15 << QByteArray(1, '\x01');
        // PKCS7 adds a whole block even to a full one, so that the last byte is a count in every
        // case. ZERO and ISO add nothing here.
        QTest::newRow("pkcs7, whole block") << QAESEncryption::PKCS7 << 16 << QByteArray(16, '\x10');
        QTest::newRow("iso, 5 bytes") << QAESEncryption::ISO << 5 << QByteArray("\x80") + QByteArray(10, '\0');
        QTest::newRow("iso, 15 bytes") << QAESEncryption::ISO << 15 << QByteArray("\x80");
        QTest::newRow("iso, whole block") << QAESEncryption::ISO << 16 << QByteArray();
        QTest::newRow("zero, empty") << QAESEncryption::ZERO << 0 << QByteArray();
    }

    // What encode appends shows after decode, and removePadding strips it.
    void padding()
    {
        QFETCH(QAESEncryption::Padding, padding);
        QFETCH(int, size);
        QFETCH(QByteArray, added);

        // The source has 17 letters, enough for the largest size, 16. None of them is zero or
        // 0x80, so stripping cannot mistake text for padding.
        const QByteArray text = QByteArray("abcdefghijklmnopq").left(size);
        QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::CBC, padding);
        const QByteArray cipher = aes.encode(text, hex(kKey128), hex(kIv));
        QCOMPARE(cipher.size(), size + added.size());
        // decode leaves the padding in place: the 5-byte rows come back as 16 bytes, and the
        // caller has to run removePadding.
        const QByteArray plain = aes.decode(cipher, hex(kKey128), hex(kIv));
        QCOMPARE(plain.toHex(), (text + added).toHex());
        QCOMPARE(aes.removePadding(plain), text);
    }

    void removePadding_data()
    {
        QTest::addColumn<QAESEncryption::Padding>("padding");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("empty") << QAESEncryption::PKCS7 << QByteArray() << QByteArray();
        QTest::newRow("zero, only zeros") << QAESEncryption::ZERO << QByteArray(16, '\0') << QByteArray();
        // Only zeros at the end go: 61 00 62 00 becomes 61 00 62.
        QTest::newRow("zero, inner zero kept") << QAESEncryption::ZERO << hex("61006200") << hex("610062");
        // A PKCS7 count that cannot be right leaves the input whole. Here it is 0; in the next row
        // it is 4 for an array of 3 bytes; 0xff is out of range whether read as -1 or 255.
        QTest::newRow("pkcs7, count 0") << QAESEncryption::PKCS7 << hex("616200") << hex("616200");
        QTest::newRow("pkcs7, count past start") << QAESEncryption::PKCS7 << hex("616204") << hex("616204");
        QTest::newRow("pkcs7, negative count") << QAESEncryption::PKCS7 << hex("6162ff") << hex("6162ff");
        // A count equal to the length is valid and leaves nothing.
        QTest::newRow("pkcs7, whole text") << QAESEncryption::PKCS7 << hex("030303") << QByteArray();
        // ISO passes back over the zeros to 0x80 and cuts there. Without that marker, as in the
        // two rows after this, the zeros stay as well.
        QTest::newRow("iso, marker") << QAESEncryption::ISO << hex("61800000") << hex("61");
        QTest::newRow("iso, other last byte") << QAESEncryption::ISO << hex("61620000") << hex("61620000");
        QTest::newRow("iso, only zeros") << QAESEncryption::ISO << hex("0000") << hex("0000");
    }

    void removePadding()
    {
        QFETCH(QAESEncryption::Padding, padding);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(QAESEncryption::RemovePadding(input, padding).toHex(), expected.toHex());
    }

    // Refused input gives an empty array and never reads past the input.
    void refusedInput_data()
    {
        QTest::addColumn<QAESEncryption::Aes>("level");
        QTest::addColumn<QAESEncryption::Mode>("mode");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("iv");
        QTest::addColumn<QByteArray>("cipherText");

        // A whole block, so its length is no reason for decode to refuse it; only the key or IV of
        // the row is.
        const QByteArray block(16, 'x');
        QTest::newRow("cbc, iv of 15 bytes")
            << QAESEncryption::AES_128 << QAESEncryption::CBC << hex(kKey128) << QByteArray(15, '\0') << block;
        QTest::newRow("ofb, no iv") << QAESEncryption::AES_128 << QAESEncryption::OFB << hex(kKey128) << QByteArray()
                                    << block;
        QTest::newRow("cfb, iv of 17 bytes")
            << QAESEncryption::AES_128 << QAESEncryption::CFB << hex(kKey128) << QByteArray(17, '\0') << block;
        // The empty IV is fine for ECB, which leaves the key length as the one thing wrong.
        QTest::newRow("key too short") << QAESEncryption::AES_128 << QAESEncryption::ECB << hex(kKey128).left(15)
                                       << QByteArray() << block;
        QTest::newRow("aes-256 with a 16-byte key")
            << QAESEncryption::AES_256 << QAESEncryption::ECB << hex(kKey128) << QByteArray() << block;
        QTest::newRow("empty key") << QAESEncryption::AES_128 << QAESEncryption::ECB << QByteArray() << QByteArray()
                                   << block;
    }

    void refusedInput()
    {
        QFETCH(QAESEncryption::Aes, level);
        QFETCH(QAESEncryption::Mode, mode);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, iv);
        QFETCH(QByteArray, cipherText);

        QAESEncryption aes(level, mode, QAESEncryption::ZERO);
        // ZERO would fill these 4 bytes up to a block of 16, so an empty result can only mean a
        // refusal.
        QVERIFY(aes.encode("text", key, iv).isEmpty());
        QVERIFY(aes.decode(cipherText, key, iv).isEmpty());
    }

    void partialBlocksAreRefused_data()
    {
        QTest::addColumn<int>("size");
        // Sizes next to the block limits, 16 and 32, where a rounding slip would show.
        QTest::newRow("1 byte") << 1;
        QTest::newRow("15 bytes") << 15;
        QTest::newRow("17 bytes") << 17;
        QTest::newRow("31 bytes") << 31;
    }

    void partialBlocksAreRefused()
    {
        QFETCH(int, size);
        // CFB and OFB are held to whole blocks too, though as stream modes they could work on part
        // of one. Key and IV have valid lengths, so the size alone causes the refusal.
        for (QAESEncryption::Mode mode :
             {QAESEncryption::ECB, QAESEncryption::CBC, QAESEncryption::CFB, QAESEncryption::OFB}) {
            QAESEncryption aes(QAESEncryption::AES_128, mode, QAESEncryption::ZERO);
            QVERIFY(aes.decode(QByteArray(size, 'x'), hex(kKey128), hex(kIv)).isEmpty());
        }
    }

    void printArray()
    {
        QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::ECB, QAESEncryption::ZERO);
        // 0x00 and 0x0f show that each byte gives two digits, leading zero included, and that a
        // zero byte does not end the output. The length is passed apart, as the pointer carries
        // none.
        unsigned char bytes[] = {0x00, 0x0f, 0xab, 0xff};
        QCOMPARE(aes.printArray(bytes, 4), QString("000fabff"));
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_QAESEncryption)
#include "tst_qaesencryption.moc"
