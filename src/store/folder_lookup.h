#pragma once
// File look-ups inside a program or database folder ignore letter case, so catalogues
// copied from Windows (DATA.DBF, DATA.MDX) open on a case-sensitive file system.

#include <QString>

namespace numora::store {

// The path of the entry of `folder` whose name equals `name` ignoring case (an exact
// match wins); when there is none, folder + "/" + name as given.
QString resolveInFolder(const QString &folder, const QString &name);

// Whether such an entry exists.
bool existsInFolder(const QString &folder, const QString &name);

// Whether two paths reach one folder. Where both exist the folder itself (device and
// inode) decides, since a link, a ".." or another letter case on a case-insensitive mount
// reaches the same folder by other text; a folder that is not there is compared by its
// cleaned path ignoring letter case, as look-ups here find names.
bool isSameFolder(const QString &a, const QString &b);

} // namespace numora::store
