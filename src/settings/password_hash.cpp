#include "settings/password_hash.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace numora::settings {

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kHashBytes = 32;
constexpr int kLongestClearPassword = 20;
// Bounds on what a stored text may ask for: a damaged or hostile file must neither
// freeze the login nor pass with a trivial hash.
constexpr int kMinIterations = 1;
constexpr int kMaxIterations = 100000000;
constexpr int kMinSaltBytes = 8;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<ParsedHash> parseHash(const QString &stored)
{
    // "$pbkdf2-sha256$<iterations>$<salt>$<hash>" splits into an empty first part and four.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != QLatin1String(kScheme))
        return std::nullopt;
    bool number = false;
    ParsedHash parsed;
    parsed.iterations = parts[2].toInt(&number);
    const auto decode = [](const QString &text) {
        return QByteArray::fromBase64Encoding(text.toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto salt = decode(parts[3]);
    const auto hash = decode(parts[4]);
    if (!number || parsed.iterations < kMinIterations || parsed.iterations > kMaxIterations
        || !salt || !hash || salt.decoded.size() < kMinSaltBytes
        || hash.decoded.size() != kHashBytes)
        return std::nullopt;
    parsed.salt = salt.decoded;
    parsed.hash = hash.decoded;
    return parsed;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray bytes = password.toUtf8();
    QByteArray hash(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(hash.data()))
        != 1)
        return {};
    return hash;
}

} // namespace

PasswordHashCost &passwordHashCost()
{
    static PasswordHashCost cost;
    return cost;
}

bool isPasswordHash(const QString &stored)
{
    // Passwords kept in the clear are at most 20 characters; a hash text is longer.
    return stored.size() > kLongestClearPassword
           && stored.startsWith(QLatin1Char('$') + QLatin1String(kScheme) + QLatin1Char('$'));
}

QString hashPassword(const QString &password, const PasswordHashCost &cost)
{
    if (password.isEmpty())
        return {};
    QByteArray salt(std::max(cost.saltBytes, kMinSaltBytes), Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        qFatal("the system's random number source failed"); // no salt is no hash
    const QByteArray hash = derive(password, salt, cost.iterations);
    if (hash.isEmpty())
        qFatal("the password hash could not be made");
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(cost.iterations)
        .arg(QLatin1String(salt.toBase64()), QLatin1String(hash.toBase64()));
}

QString storedPassword(const QString &password)
{
    return isPasswordHash(password) ? password : hashPassword(password);
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!isPasswordHash(stored)) {
        const QByteArray a = stored.toUtf8();
        const QByteArray b = typed.toUtf8();
        return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
    }
    const std::optional<ParsedHash> parsed = parseHash(stored);
    if (!parsed)
        return false;
    const QByteArray hash = derive(typed, parsed->salt, parsed->iterations);
    return hash.size() == parsed->hash.size()
           && CRYPTO_memcmp(hash.constData(), parsed->hash.constData(), size_t(hash.size())) == 0;
}

} // namespace numora::settings
