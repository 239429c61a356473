// A second process for the user account file tests: it rewrites users.lst in the data
// root given, over and over, alternating a list of 40 accounts and one of 80 whose last
// account is always "last" with password "pw", prints "writing" after the first write
// and stops when its stdin closes.

#include "accounts/user_accounts.h"

#include "settings/password_hash.h"

#include <atomic>
#include <iostream>
#include <string>
#include <thread>

namespace {

numora::accounts::UserAccountList accounts(int count)
{
    numora::accounts::UserAccountList list;
    for (int number = 1; number <= count; ++number) {
        numora::accounts::UserAccount account;
        account.number = number;
        account.name = QStringLiteral("Person %1 with a name long enough to fill the file").arg(number);
        account.userId = number == count ? QStringLiteral("last") : QStringLiteral("user%1").arg(number);
        account.password = numora::settings::hashPassword(QStringLiteral("pw"), {.iterations = 1, .saltBytes = 8});
        account.dataDirectory = numora::accounts::defaultAccountFolderName(number);
        list.accounts.append(account);
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const auto folders = numora::settings::Folders::forProgramFolder(QString::fromLocal8Bit(argv[1]));
    const numora::accounts::UserAccountList lists[] = {accounts(40), accounts(80)};

    std::atomic<bool> stop = false;
    std::thread watcher([&stop] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        stop = true;
    });
    for (long round = 0; !stop; ++round) {
        if (numora::accounts::writeUserAccounts(folders, lists[round % 2])
            != numora::accounts::AccountsWrite::Written)
            return 1;
        if (round == 0)
            std::cout << "writing" << std::endl;
    }
    watcher.join();
    return 0;
}
