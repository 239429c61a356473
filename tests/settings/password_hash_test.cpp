/*
 * Checks the stored password text "$pbkdf2-sha256$iterations$salt$key", with a base64 16-byte salt
 * and 32-byte key, and how passwordMatches tells such a hash from a clear password. Matching reads
 * the iteration count and salt back from the stored text, so the cost in force when checking does
 * not matter. storedPassword turns clear text into a hash and leaves empty text and existing
 * hashes alone. The tests set a low, explicit cost through kCheap.
 */
#include "settings/password_hash.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace numora::settings {
namespace {

// 1000 iterations and 16 salt bytes, both of which the first test reads back out of the hash text.
const PasswordHashCost kCheap{.iterations = 1000, .saltBytes = 16};

TEST(PasswordHashTest, AHashDescribesItselfAndIsNeverTakenForAClearPassword)
{
    const QString hash = hashPassword("secret", kCheap);
    // The text starts with '$', so splitting gives an empty first part and four more: scheme,
    // iterations, salt, key.
    const QStringList parts = hash.split('$');
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[1], "pbkdf2-sha256");
    EXPECT_EQ(parts[2], "1000");
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[4].toLatin1()).size(), 32);
    EXPECT_GT(hash.size(), 20);
    EXPECT_TRUE(isPasswordHash(hash));
    // Two hashes of the same password differ, since each draws a fresh salt.
    EXPECT_NE(hashPassword("secret", kCheap), hash) << "each hash has its own salt";
}

TEST(PasswordHashTest, MatchesTheRightPasswordOnly)
{
    // The stored text carries its cost, so a hash made cheaper than today's default
    // still verifies.
    const QString hash = hashPassword("secret", kCheap);
    // Keeps the scheme, iterations and salt of a real hash but puts 32 'x' bytes in place of the
    // key, so only the derived value is wrong.
    const QString deflated = hash.left(hash.lastIndexOf('$')) + "$"
                             + QString::fromLatin1(QByteArray(32, 'x').toBase64());
    struct Case {
        const char *name;
        QString stored;
        QString typed;
        bool matches;
    } cases[] = {
        {"hash, right", hash, "secret", true},
        {"hash, wrong", hash, "Secret", false},
        {"hash, empty typed", hash, "", false},
        {"clear text of an earlier version", "legacy", "legacy", true},
        {"clear text, wrong", "legacy", "legacy ", false},
        {"no password, nothing typed", "", "", true},
        {"no password, something typed", "", "x", false},
        {"hash with another value", deflated, "secret", false},
        {"damaged hash", "$pbkdf2-sha256$1000$!!!$!!!!!!!!!!!!!!!!!!", "secret", false},
        {"hash asking for no iterations", "$pbkdf2-sha256$0$" + hash.section('$', 3), "secret", false},
        // 20 characters: the longest clear password, so it is one even with that prefix.
        {"clear text that looks like a hash", "$pbkdf2-sha256$1$a$b", "$pbkdf2-sha256$1$a$b", true},
    };
    // Each row gives the stored text, what was typed and whether they should match; the row name
    // is printed on failure.
    for (const Case &c : cases)
        EXPECT_EQ(passwordMatches(c.stored, c.typed), c.matches) << c.name;
}

TEST(PasswordHashTest, StoringHashesClearTextOnceAndKeepsEmptyAndHashes)
{
    // passwordHashCost() is assignable, and setting it makes storedPassword hash at the cheap
    // cost; the setting stays for whatever runs later in the process.
    passwordHashCost() = kCheap;
    // Empty stays empty, so "no password" keeps matching an empty entry.
    EXPECT_EQ(storedPassword(""), "");
    const QString hash = storedPassword("legacy");
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_TRUE(passwordMatches(hash, "legacy"));
    // A hash passed in again comes back unchanged, so storing twice never hashes a hash.
    EXPECT_EQ(storedPassword(hash), hash);
}

} // namespace
} // namespace numora::settings
