#include "accounts/user_accounts.h"

#include "settings/password_hash.h"
#include "settings/scrambled_text.h"

#include "core/log_categories.h"
#include "core/value_stream.h"
#include "store/folder_lookup.h"

#include <QDir>

namespace numora::accounts {

namespace {

using settings::kUserAccountFileKey;

void writeAccount(ValueWriter &writer, const UserAccount &account)
{
    writer.writeRawInt16(qint16(account.number));
    settings::writeScrambledText(writer, account.name, kUserAccountFileKey);
    settings::writeScrambledText(writer, account.userId, kUserAccountFileKey);
    settings::writeScrambledText(writer, account.password, kUserAccountFileKey);
    settings::writeScrambledText(writer, account.dataDirectory, kUserAccountFileKey);
    writer.writeRawUInt8(quint8(account.status));
    writer.writeRawUInt8(quint8(account.publicAccess));
}

UserAccount readAccount(ValueReader &reader)
{
    UserAccount account;
    account.number = reader.readRawInt16();
    account.name = settings::readScrambledText(reader, kUserAccountFileKey);
    account.userId = settings::readScrambledText(reader, kUserAccountFileKey);
    account.password = settings::readScrambledText(reader, kUserAccountFileKey);
    account.dataDirectory = settings::readScrambledText(reader, kUserAccountFileKey);
    const quint8 status = reader.readRawUInt8();
    const quint8 access = reader.readRawUInt8();
    const bool statusKnown = status <= quint8(AccountStatus::NotActive);
    const bool accessKnown = access <= quint8(PublicAccess::None);
    account.status = statusKnown ? AccountStatus(status) : AccountStatus::NotActive;
    account.publicAccess = accessKnown ? PublicAccess(access) : PublicAccess::None;
    account.readAsRestrictive = !statusKnown || !accessKnown;
    if (account.readAsRestrictive)
        qCWarning(lcSettings) << "users.lst: account" << account.number << "has status" << status
                              << "and public access" << access << "; read as the most restrictive";
    return account;
}

} // namespace

qsizetype UserAccountList::indexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < accounts.size(); ++i)
        if (accounts[i].name == name)
            return i;
    return -1;
}

qsizetype UserAccountList::indexOfUserId(const QString &userId) const
{
    for (qsizetype i = 0; i < accounts.size(); ++i)
        if (accounts[i].userId == userId)
            return i;
    return -1;
}

QStringList UserAccountList::namesReadAsRestrictive() const
{
    QStringList names;
    for (const UserAccount &account : accounts)
        if (account.readAsRestrictive)
            names << account.name;
    return names;
}

QByteArray encodeUserAccounts(const QList<UserAccount> &accounts)
{
    ValueWriter writer;
    writer.beginList();
    for (const UserAccount &account : accounts)
        writeAccount(writer, account);
    writer.endList();
    return writer.bytes();
}

UserAccountList decodeUserAccounts(const QByteArray &bytes)
{
    UserAccountList list;
    ValueReader reader(bytes);
    list.whole = readList(reader, [&list](ValueReader &items) {
        list.accounts.append(readAccount(items));
    });
    if (!list.whole)
        qCWarning(lcSettings) << "users.lst is damaged; read" << list.accounts.size()
                              << "accounts before the damage";
    return list;
}

UserAccountList readUserAccounts(const settings::Folders &folders)
{
    for (const QString &folder : {folders.dataRoot, folders.programFolder}) {
        const std::optional<QByteArray> bytes =
            readSettingsFile(store::resolveInFolder(folder, kUserAccountFile));
        if (bytes)
            return decodeUserAccounts(*bytes);
    }
    return {};
}

AccountsWrite writeUserAccounts(const settings::Folders &folders, const UserAccountList &list)
{
    if (!list.whole)
        return AccountsWrite::RefusedDamaged;
    QList<UserAccount> stored = list.accounts;
    for (UserAccount &account : stored)
        account.password = settings::storedPassword(account.password);
    return writeSettingsFile(store::resolveInFolder(folders.dataRoot, kUserAccountFile),
                             encodeUserAccounts(stored))
               ? AccountsWrite::Written
               : AccountsWrite::Failed;
}

QString defaultAccountFolderName(int number)
{
    return QStringLiteral("data%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString accountFolderName(const UserAccount &account)
{
    const QString &stored = account.dataDirectory;
    const bool plainName = !stored.isEmpty() && stored != QLatin1String(".")
                           && stored != QLatin1String("..") && !stored.contains(QLatin1Char('/'))
                           && !stored.contains(QLatin1Char('\\'))
                           && stored.compare(QLatin1String(settings::kPublicFolderName),
                                             Qt::CaseInsensitive)
                                  != 0;
    return plainName ? stored : defaultAccountFolderName(account.number);
}

QString accountFolder(const settings::Folders &folders, const UserAccount &account)
{
    return store::resolveInFolder(folders.dataRoot, accountFolderName(account));
}

} // namespace numora::accounts
