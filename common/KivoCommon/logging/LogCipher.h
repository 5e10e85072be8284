#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Kivo {

// The application log's key material and stream cipher.
//
// The 32-byte key is the SHA-256 of the UTF-8 key text. The body of a log file
// is XORed with the Salsa20 keystream of (key, 8-byte nonce) from position 0;
// one LogCipher object is one such stream and keeps its position across calls,
// so encrypting and decrypting are the same operation.
//
// Value-like, not shared: one thread at a time uses one object. The static
// functions are reentrant. The key schedule is wiped when the object dies.
class LogCipher
{
public:
    static constexpr int kKeySize = 32;
    static constexpr int kNonceSize = 8;
    static constexpr int kKeyCheckSize = 4;

    // SHA-256 of the UTF-8 key text.
    static QByteArray deriveKey(const QString& keyText);
    // The first 4 bytes of SHA-256("kvo-key-check" || key): tells a wrong key
    // from a damaged file without revealing the key.
    static QByteArray keyCheck(const QByteArray& key);
    // Bytes from the operating system's random source.
    static QByteArray randomBytes(int count);

    // key: kKeySize bytes; nonce: kNonceSize bytes (asserted).
    LogCipher(const QByteArray& key, const QByteArray& nonce);
    ~LogCipher();
    LogCipher(const LogCipher&) = delete;
    LogCipher& operator=(const LogCipher&) = delete;

    // XORs the next `size` keystream bytes into data, in place.
    void process(char* data, int size);
    // The same on a copy.
    QByteArray processed(QByteArray data);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Kivo
