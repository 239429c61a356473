#pragma once
// Passwords are kept as a salted, slow hash in a self-describing text,
//   $pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>
// so whoever can read options.dat or users.lst still cannot read a password: the XOR
// scrambling of those files hides nothing from anyone holding the program. The text
// carries its own parameters, so cheaper ones (tests) and dearer ones (later versions)
// verify alike.
//
// Files written by earlier versions hold the password itself. Such a text is at most 20
// characters long, while a hash text is always longer, so the two never mix up; reading
// accepts both, and every write stores the hash (storedPassword). An empty text means
// "no password" in both forms and stays empty.

#include <QString>

namespace numora::settings {

struct PasswordHashCost {
    int iterations = 200000; // about 0.1 s to verify on a current desktop
    int saltBytes = 16;
};

// The cost every new hash is made with. Tests lower it, so that they do not spend a
// tenth of a second per password.
PasswordHashCost &passwordHashCost();

// True when `stored` is a hash text (of any parameters), not a password kept as it is.
bool isPasswordHash(const QString &stored);

// A fresh hash text of `password` with a random salt; empty for an empty password.
QString hashPassword(const QString &password, const PasswordHashCost &cost = passwordHashCost());

// What a file keeps for `password`, which may already be stored: a hash stays as it is,
// a password kept in the clear by an earlier version is hashed now.
QString storedPassword(const QString &password);

// Whether `typed` is the password `stored` stands for. An empty stored text matches
// only an empty typed one; a hash text that cannot be read matches nothing. Compares in
// constant time, so the time taken tells nothing about how much was right.
bool passwordMatches(const QString &stored, const QString &typed);

} // namespace numora::settings
