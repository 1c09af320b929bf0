#ifndef WARDEYE_QAESENCRYPTION_H
#define WARDEYE_QAESENCRYPTION_H

#include <QByteArray>
#include <QObject>
#include <QString>

// AES (FIPS-197) over QByteArray with three key sizes, four block modes and
// three paddings. The program itself only uses AES_128 / ECB / ZERO with a
// 16-byte key, for the remembered password.
//
// An object keeps a pointer to the block being transformed between its round
// functions: one object must not run two operations at once. Create one per
// call (or use the static helpers).
class QAESEncryption : public QObject
{
    Q_OBJECT
public:
    enum Aes { AES_128 = 0, AES_192 = 1, AES_256 = 2 };
    enum Mode { ECB = 0, CBC = 1, CFB = 2, OFB = 3 };
    enum Padding { ZERO = 0, PKCS7 = 1, ISO = 2 };

    // A temporary object with the given level, mode and padding, then encode().
    static QByteArray Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                            const QByteArray& iv = QByteArray(), Padding padding = ISO);
    // The same with decode(); the padding is left in place.
    static QByteArray Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                              const QByteArray& iv = QByteArray(), Padding padding = ISO);
    static QByteArray ExpandKey(Aes level, Mode mode, const QByteArray& key);
    static QByteArray RemovePadding(const QByteArray& rawText, Padding padding);

    QAESEncryption(Aes level, Mode mode, Padding padding);

    // Pads rawText to whole blocks and enciphers it. Returns an empty array
    // when the key is not exactly the level's key length, or, in every mode
    // but ECB, when iv is not exactly 16 bytes.
    QByteArray encode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv = QByteArray());
    // Deciphers; does not remove the padding. Returns an empty array on the
    // same conditions as encode(), and when rawText is not a whole number of
    // 16-byte blocks.
    QByteArray decode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv = QByteArray());
    QByteArray removePadding(const QByteArray& rawText);
    // 16 x (Nr + 1) bytes; empty when the key has the wrong length.
    QByteArray expandKey(const QByteArray& key);

    // The bytes as lower-case hexadecimal text (a debugging aid).
    QString printArray(unsigned char* data, int size);

private:
    void addRoundKey(quint8 round, const QByteArray& expandedKey);
    void subBytes();
    void shiftRows();
    void mixColumns();
    void invMixColumns();
    void invSubBytes();
    void invShiftRows();
    QByteArray getPadding(int currentSize, int alignment);
    QByteArray cipher(const QByteArray& expandedKey, const QByteArray& in);
    QByteArray invCipher(const QByteArray& expandedKey, const QByteArray& in);
    QByteArray byteXor(const QByteArray& a, const QByteArray& b);

    int m_nb = 4;
    int m_blocklen = 16;
    int m_level;
    Mode m_mode;
    Padding m_padding;
    int m_nk;
    int m_keyLen;
    int m_nr;
    int m_expandedKey;
    quint8* m_state = nullptr;
};

#endif // WARDEYE_QAESENCRYPTION_H
