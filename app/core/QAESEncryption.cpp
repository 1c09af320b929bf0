/*
 * Encrypts and decrypts byte arrays with AES in ECB, CBC, CFB and OFB mode. The static functions
 * build a short-lived object that holds the round count and key length of the level; encode() and
 * decode() expand the key once, then take the text block by block through cipher() or invCipher().
 * Those two point m_state at the block in work and the step methods change it in place, so the
 * steps may run only while it is set, and one object cannot serve two threads at once. decode()
 * leaves the padding on; removing it is a separate call.
 */
#include "QAESEncryption.h"

namespace {

// The forward substitution table, indexed by the byte's value. Key expansion uses it too, so
// decryption depends on it as much as encryption.
const quint8 sbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

// The inverse of sbox: rsbox[sbox[x]] gives x again, as with 0x00, which goes to 0x63 and back.
// The two tables must stay a pair, or invSubBytes() no longer undoes subBytes().
const quint8 rsbox[256] = {
    0x52, 0x09, 0x6a, 0xd5, 0x30, 0x36, 0xa5, 0x38, 0xbf, 0x40, 0xa3, 0x9e, 0x81, 0xf3, 0xd7, 0xfb, 0x7c, 0xe3, 0x39,
    0x82, 0x9b, 0x2f, 0xff, 0x87, 0x34, 0x8e, 0x43, 0x44, 0xc4, 0xde, 0xe9, 0xcb, 0x54, 0x7b, 0x94, 0x32, 0xa6, 0xc2,
    0x23, 0x3d, 0xee, 0x4c, 0x95, 0x0b, 0x42, 0xfa, 0xc3, 0x4e, 0x08, 0x2e, 0xa1, 0x66, 0x28, 0xd9, 0x24, 0xb2, 0x76,
    0x5b, 0xa2, 0x49, 0x6d, 0x8b, 0xd1, 0x25, 0x72, 0xf8, 0xf6, 0x64, 0x86, 0x68, 0x98, 0x16, 0xd4, 0xa4, 0x5c, 0xcc,
    0x5d, 0x65, 0xb6, 0x92, 0x6c, 0x70, 0x48, 0x50, 0xfd, 0xed, 0xb9, 0xda, 0x5e, 0x15, 0x46, 0x57, 0xa7, 0x8d, 0x9d,
    0x84, 0x90, 0xd8, 0xab, 0x00, 0x8c, 0xbc, 0xd3, 0x0a, 0xf7, 0xe4, 0x58, 0x05, 0xb8, 0xb3, 0x45, 0x06, 0xd0, 0x2c,
    0x1e, 0x8f, 0xca, 0x3f, 0x0f, 0x02, 0xc1, 0xaf, 0xbd, 0x03, 0x01, 0x13, 0x8a, 0x6b, 0x3a, 0x91, 0x11, 0x41, 0x4f,
    0x67, 0xdc, 0xea, 0x97, 0xf2, 0xcf, 0xce, 0xf0, 0xb4, 0xe6, 0x73, 0x96, 0xac, 0x74, 0x22, 0xe7, 0xad, 0x35, 0x85,
    0xe2, 0xf9, 0x37, 0xe8, 0x1c, 0x75, 0xdf, 0x6e, 0x47, 0xf1, 0x1a, 0x71, 0x1d, 0x29, 0xc5, 0x89, 0x6f, 0xb7, 0x62,
    0x0e, 0xaa, 0x18, 0xbe, 0x1b, 0xfc, 0x56, 0x3e, 0x4b, 0xc6, 0xd2, 0x79, 0x20, 0x9a, 0xdb, 0xc0, 0xfe, 0x78, 0xcd,
    0x5a, 0xf4, 0x1f, 0xdd, 0xa8, 0x33, 0x88, 0x07, 0xc7, 0x31, 0xb1, 0x12, 0x10, 0x59, 0x27, 0x80, 0xec, 0x5f, 0x60,
    0x51, 0x7f, 0xa9, 0x19, 0xb5, 0x4a, 0x0d, 0x2d, 0xe5, 0x7a, 0x9f, 0x93, 0xc9, 0x9c, 0xef, 0xa0, 0xe0, 0x3b, 0x4d,
    0xae, 0x2a, 0xf5, 0xb0, 0xc8, 0xeb, 0xbb, 0x3c, 0x83, 0x53, 0x99, 0x61, 0x17, 0x2b, 0x04, 0x7e, 0xba, 0x77, 0xd6,
    0x26, 0xe1, 0x69, 0x14, 0x63, 0x55, 0x21, 0x0c, 0x7d};

// Round constants; index 0 is never used.
const quint8 rcon[15] = {0x8d, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36, 0x6c, 0xd8, 0xab, 0x4d};

// Doubles a byte in GF(2^8): a bit shifted out at the top is folded back with 0x1b. So 0x57 gives
// 0xae, and 0xae gives 0x5c ^ 0x1b = 0x47.
inline quint8 xTime(quint8 x)
{
    return quint8((x << 1) ^ (((x >> 7) & 1) * 0x1b));
}

// Multiplication in GF(2^8), for the inverse column mixing.
quint8 multiply(quint8 x, quint8 y)
{
    // Adds up (by XOR) the doublings of x that the bits of y select: for y = 0x0e these are 2x, 4x
    // and 8x, so x = 0x02 gives 0x04 ^ 0x08 ^ 0x10 = 0x1c. Only the low five bits of y count,
    // enough for the factors 0x09 to 0x0e used here.
    return quint8(((y & 1) * x) ^ ((y >> 1 & 1) * xTime(x)) ^ ((y >> 2 & 1) * xTime(xTime(x)))
                  ^ ((y >> 3 & 1) * xTime(xTime(xTime(x)))) ^ ((y >> 4 & 1) * xTime(xTime(xTime(xTime(x))))));
}

} // namespace

QByteArray QAESEncryption::Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                                 const QByteArray& iv, Padding padding)
{
    // An empty result can mean a key or iv of the wrong length; nothing else reports it.
    return QAESEncryption(level, mode, padding).encode(rawText, key, iv);
}

QByteArray QAESEncryption::Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                                   const QByteArray& iv, Padding padding)
{
    // The result still carries its padding; the caller passes it to RemovePadding() with the
    // padding used for encryption.
    return QAESEncryption(level, mode, padding).decode(rawText, key, iv);
}

QByteArray QAESEncryption::ExpandKey(Aes level, Mode mode, const QByteArray& key)
{
    // The padding is only there to satisfy the constructor; it has no part in key expansion, and
    // neither has the mode.
    return QAESEncryption(level, mode, ISO).expandKey(key);
}

// Works on the last bytes alone, so it has to be given the whole decrypted text, not single
// blocks.
QByteArray QAESEncryption::RemovePadding(const QByteArray& rawText, Padding padding)
{
    if (rawText.isEmpty())
        return rawText;

    QByteArray ret(rawText);
    switch (padding) {
    case ZERO:
        // The text's own trailing zero bytes cannot be told from padding and go too, so this
        // padding suits data that does not end in them.
        while (!ret.isEmpty() && ret.at(ret.length() - 1) == '\0')
            ret.chop(1);
        break;
    case PKCS7: {
        // The last byte is the number of bytes to drop. Read as signed, 0x80 and above turn
        // negative and fail the range check, as do 0 and a count longer than the data; the data is
        // then returned unchanged.
        const int n = static_cast<qint8>(ret.at(ret.length() - 1));
        if (n >= 1 && n <= ret.length())
            ret.chop(n);
        break;
    }
    case ISO: {
        // Walks back over the zeros to the 0x80 marker and cuts there: "ab" 80 00 00 becomes "ab".
        // Data without a marker, all zeros included, is returned whole.
        int marker = ret.length() - 1;
        while (marker >= 0 && ret.at(marker) == '\0')
            --marker;
        if (marker >= 0 && static_cast<quint8>(ret.at(marker)) == 0x80)
            ret.truncate(marker);
        break;
    }
    }
    return ret;
}

QAESEncryption::QAESEncryption(Aes level, Mode mode, Padding padding) : m_level(level), m_mode(mode), m_padding(padding)
{
    // Sets the key length in 32-bit words (m_nk) and in bytes (m_keyLen), and the number of rounds
    // (m_nr). The three belong together: the rounds are always m_nk + 6. An unknown level gets the
    // AES-128 values.
    switch (level) {
    case AES_192:
        m_nk = 6;
        m_keyLen = 24;
        m_nr = 12;
        break;
    case AES_256:
        m_nk = 8;
        m_keyLen = 32;
        m_nr = 14;
        break;
    case AES_128:
    default:
        m_nk = 4;
        m_keyLen = 16;
        m_nr = 10;
        break;
    }
    // In bytes: one 16-byte round key before the first round and one after each round. With m_nb
    // at 4, AES-128 needs 4 * 4 * 11 = 176.
    m_expandedKey = m_nb * 4 * (m_nr + 1);
}

// Derives all round keys in one array, which starts with the key itself. A key of the wrong length
// gives an empty array, which encode() and decode() take as failure; it is neither cut nor filled
// up.
QByteArray QAESEncryption::expandKey(const QByteArray& key)
{
    if (key.size() != m_keyLen)
        return QByteArray();

    QByteArray roundKey(key);
    roundKey.reserve(m_expandedKey);
    quint8 temp[4];

    // i counts 4-byte words, so word i starts at byte i * 4. Each new word is the word m_nk places
    // back XORed with temp, the changed or unchanged previous word; for AES-128, word 5 is word 1
    // ^ word 4.
    for (int i = m_nk; i < m_nb * (m_nr + 1); ++i) {
        for (int j = 0; j < 4; ++j)
            temp[j] = static_cast<quint8>(roundKey.at((i - 1) * 4 + j));

        if (i % m_nk == 0) {
            // RotWord, then SubWord, then the round constant.
            const quint8 first = temp[0];
            temp[0] = temp[1];
            temp[1] = temp[2];
            temp[2] = temp[3];
            temp[3] = first;
            for (quint8& b : temp)
                b = sbox[b];
            temp[0] ^= rcon[i / m_nk];
        } else if (m_level == AES_256 && i % m_nk == 4) {
            // A 256-bit key gets one more substitution halfway through each group of eight words,
            // at words 12, 20, 28 and so on, without rotation or round constant.
            for (quint8& b : temp)
                b = sbox[b];
        }
        for (int j = 0; j < 4; ++j)
            roundKey.append(static_cast<char>(static_cast<quint8>(roundKey.at((i - m_nk) * 4 + j)) ^ temp[j]));
    }
    return roundKey;
}

void QAESEncryption::addRoundKey(quint8 round, const QByteArray& expandedKey)
{
    // Round r uses the 16 bytes from r * 16 on (m_nb being 4). XOR undoes itself, so both
    // directions share this step.
    const quint8* key = reinterpret_cast<const quint8*>(expandedKey.constData()) + round * m_nb * 4;
    for (int i = 0; i < 16; ++i)
        m_state[i] ^= key[i];
}

void QAESEncryption::subBytes()
{
    for (int i = 0; i < 16; ++i)
        m_state[i] = sbox[m_state[i]];
}

// The state is column-major: byte r of column c is m_state[c * 4 + r].
void QAESEncryption::shiftRows()
{
    quint8 t;
    // Row 1: one to the left.
    t = m_state[1];
    m_state[1] = m_state[5];
    m_state[5] = m_state[9];
    m_state[9] = m_state[13];
    m_state[13] = t;
    // Row 2: two to the left.
    t = m_state[2];
    m_state[2] = m_state[10];
    m_state[10] = t;
    t = m_state[6];
    m_state[6] = m_state[14];
    m_state[14] = t;
    // Row 3: three to the left (one to the right).
    t = m_state[15];
    m_state[15] = m_state[11];
    m_state[11] = m_state[7];
    m_state[7] = m_state[3];
    m_state[3] = t;
}

void QAESEncryption::mixColumns()
{
    for (int c = 0; c < 4; ++c) {
        quint8* col = m_state + c * 4;
        // The old values are copied first, because each output byte needs all four inputs.
        const quint8 a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        const quint8 all = a0 ^ a1 ^ a2 ^ a3;
        // a0 ^ all leaves a1 ^ a2 ^ a3, and doubling a0 ^ a1 adds 2*a0 and 2*a1: together 2*a0 ^
        // 3*a1 ^ a2 ^ a3, the standard mix with a single doubling.
        col[0] = a0 ^ all ^ xTime(a0 ^ a1);
        col[1] = a1 ^ all ^ xTime(a1 ^ a2);
        col[2] = a2 ^ all ^ xTime(a2 ^ a3);
        col[3] = a3 ^ all ^ xTime(a3 ^ a0);
    }
}

void QAESEncryption::invMixColumns()
{
    for (int c = 0; c < 4; ++c) {
        quint8* col = m_state + c * 4;
        const quint8 a = col[0], b = col[1], d = col[2], e = col[3];
        // The factors 0e, 0b, 0d, 09 form the inverse of the 2, 3, 1, 1 matrix in mixColumns();
        // each row is the one above turned one place to the right.
        col[0] = multiply(a, 0x0e) ^ multiply(b, 0x0b) ^ multiply(d, 0x0d) ^ multiply(e, 0x09);
        col[1] = multiply(a, 0x09) ^ multiply(b, 0x0e) ^ multiply(d, 0x0b) ^ multiply(e, 0x0d);
        col[2] = multiply(a, 0x0d) ^ multiply(b, 0x09) ^ multiply(d, 0x0e) ^ multiply(e, 0x0b);
        col[3] = multiply(a, 0x0b) ^ multiply(b, 0x0d) ^ multiply(d, 0x09) ^ multiply(e, 0x0e);
    }
}

void QAESEncryption::invSubBytes()
{
    for (int i = 0; i < 16; ++i)
        m_state[i] = rsbox[m_state[i]];
}

void QAESEncryption::invShiftRows()
{
    // Moves rows 1, 2 and 3 to the right by one, two and three places, against shiftRows(). Row 2
    // swaps pairs and is its own inverse; row 3 is done as one place to the left.
    quint8 t;
    t = m_state[13];
    m_state[13] = m_state[9];
    m_state[9] = m_state[5];
    m_state[5] = m_state[1];
    m_state[1] = t;
    t = m_state[2];
    m_state[2] = m_state[10];
    m_state[10] = t;
    t = m_state[6];
    m_state[6] = m_state[14];
    m_state[14] = t;
    t = m_state[3];
    m_state[3] = m_state[7];
    m_state[7] = m_state[11];
    m_state[11] = m_state[15];
    m_state[15] = t;
}

QByteArray QAESEncryption::byteXor(const QByteArray& a, const QByteArray& b)
{
    // The result is as long as the shorter input, so a short last block is never read past its
    // end.
    const int n = qMin(a.size(), b.size());
    QByteArray ret(n, '\0');
    for (int i = 0; i < n; ++i)
        ret[i] = static_cast<char>(a.at(i) ^ b.at(i));
    return ret;
}

QByteArray QAESEncryption::getPadding(int currentSize, int alignment)
{
    // The bytes missing to the next multiple: 20 bytes at alignment 16 give 12, and 32 give 0
    // thanks to the outer modulo.
    const int n = (alignment - currentSize % alignment) % alignment;
    switch (m_padding) {
    case ZERO:
        return QByteArray(n, '\0');
    case PKCS7:
        // Text that already fits gets a whole extra block, so the last byte is a count in every
        // case and can be read back without doubt.
        return n == 0 ? QByteArray(alignment, static_cast<char>(alignment)) : QByteArray(n, static_cast<char>(n));
    case ISO:
        if (n == 0)
            return QByteArray();
        return QByteArray(1, static_cast<char>(0x80)) + QByteArray(n - 1, '\0');
    }
    return QByteArray(n, '\0');
}

QByteArray QAESEncryption::cipher(const QByteArray& expandedKey, const QByteArray& in)
{
    QByteArray output(in);
    // data() detaches the copy from the input, so the steps write to output alone. The pointer
    // holds only while output is not resized.
    m_state = reinterpret_cast<quint8*>(output.data());

    addRoundKey(0, expandedKey);
    for (int round = 1; round < m_nr; ++round) {
        subBytes();
        shiftRows();
        mixColumns();
        addRoundKey(quint8(round), expandedKey);
    }
    // The last round has no column mixing; invCipher() counts on that when it starts.
    subBytes();
    shiftRows();
    addRoundKey(quint8(m_nr), expandedKey);

    m_state = nullptr;
    return output;
}

QByteArray QAESEncryption::invCipher(const QByteArray& expandedKey, const QByteArray& in)
{
    QByteArray output(in);
    m_state = reinterpret_cast<quint8*>(output.data());

    // Undoes cipher() from the end, with the round keys in reverse order.
    addRoundKey(quint8(m_nr), expandedKey);
    for (int round = m_nr - 1; round > 0; --round) {
        invShiftRows();
        invSubBytes();
        // The key has to come off before the columns are unmixed: expandKey() gives the keys as
        // cipher() adds them, after its mixing.
        addRoundKey(quint8(round), expandedKey);
        invMixColumns();
    }
    invShiftRows();
    invSubBytes();
    addRoundKey(0, expandedKey);

    m_state = nullptr;
    return output;
}

QByteArray QAESEncryption::encode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv)
{
    // ECB ignores the iv; the other modes need exactly one block of it.
    if (m_mode != ECB && iv.size() != m_blocklen)
        return QByteArray();

    const QByteArray expandedKey = expandKey(key);
    if (expandedKey.isEmpty())
        return QByteArray();

    // Padding is added in every mode, also in CFB and OFB, so the output is whole blocks, as
    // decode() demands.
    const QByteArray alignedText = rawText + getPadding(rawText.size(), m_blocklen);
    QByteArray ret;
    ret.reserve(alignedText.size());

    switch (m_mode) {
    case ECB:
        for (int i = 0; i < alignedText.size(); i += m_blocklen)
            ret.append(cipher(expandedKey, alignedText.mid(i, m_blocklen)));
        break;
    case CBC: {
        QByteArray chain = iv;
        for (int i = 0; i < alignedText.size(); i += m_blocklen) {
            // Each block is XORed with the previous ciphertext block (the iv at first) before it
            // is enciphered, so equal blocks of text come out different.
            chain = cipher(expandedKey, byteXor(alignedText.mid(i, m_blocklen), chain));
            ret.append(chain);
        }
        break;
    }
    case CFB: {
        QByteArray feedback = iv;
        for (int i = 0; i < alignedText.size(); i += m_blocklen) {
            // The previous ciphertext is enciphered and XORed with the text; the result is both
            // output and the next feedback.
            feedback = byteXor(alignedText.mid(i, m_blocklen), cipher(expandedKey, feedback));
            ret.append(feedback);
        }
        break;
    }
    case OFB: {
        QByteArray stream = iv;
        for (int i = 0; i < alignedText.size(); i += m_blocklen) {
            // The key stream is made from the iv alone, never from the text, so decode() repeats
            // exactly these steps.
            stream = cipher(expandedKey, stream);
            ret.append(byteXor(alignedText.mid(i, m_blocklen), stream));
        }
        break;
    }
    }
    return ret;
}

QByteArray QAESEncryption::decode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv)
{
    if (m_mode != ECB && iv.size() != m_blocklen)
        return QByteArray();
    // Only whole blocks can be deciphered; anything else was damaged on the way.
    if (rawText.size() % m_blocklen != 0)
        return QByteArray();

    const QByteArray expandedKey = expandKey(key);
    if (expandedKey.isEmpty())
        return QByteArray();

    QByteArray ret;
    ret.reserve(rawText.size());

    switch (m_mode) {
    case ECB:
        for (int i = 0; i < rawText.size(); i += m_blocklen)
            ret.append(invCipher(expandedKey, rawText.mid(i, m_blocklen)));
        break;
    case CBC: {
        QByteArray chain = iv;
        for (int i = 0; i < rawText.size(); i += m_blocklen) {
            const QByteArray block = rawText.mid(i, m_blocklen);
            ret.append(byteXor(invCipher(expandedKey, block), chain));
            // The chain is the ciphertext block as received, not the decrypted one, to match what
            // encode() mixed in.
            chain = block;
        }
        break;
    }
    case CFB: {
        QByteArray feedback = iv;
        for (int i = 0; i < rawText.size(); i += m_blocklen) {
            const QByteArray block = rawText.mid(i, m_blocklen);
            // CFB runs the cipher forwards here too, since it only has to make the same mask
            // again; invCipher() would give a different one.
            ret.append(byteXor(block, cipher(expandedKey, feedback)));
            feedback = block;
        }
        break;
    }
    case OFB: {
        QByteArray stream = iv;
        for (int i = 0; i < rawText.size(); i += m_blocklen) {
            stream = cipher(expandedKey, stream);
            ret.append(byteXor(rawText.mid(i, m_blocklen), stream));
        }
        break;
    }
    }
    return ret;
}

QByteArray QAESEncryption::removePadding(const QByteArray& rawText)
{
    return RemovePadding(rawText, m_padding);
}

QString QAESEncryption::printArray(unsigned char* data, int size)
{
    if (!data || size <= 0)
        return QString();
    // Two lowercase hex digits for each byte, without separators: 0x0a, 0xff gives "0aff".
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data), size).toHex());
}
