/*
 * Builds a throwaway coin table and report folder for each HtmlSite object, then runs the HTML
 * generator over them. The constructor creates and opens the table in one temporary folder and
 * points the report folder at "site" under a second one, so the table's files and the generated
 * pages never mix. Tests append records with add or addPicture, choose fields with select, adjust
 * the public definition and hooks, and then call generate. page and files read back what that run
 * wrote.
 */
#pragma once
// A small collection and a report folder for the HTML generator's tests: the coin
// table with six fields, a definition to adjust, and the pages a run wrote.

#include "html/html_report.h"
#include "store/table.h"
#include "support/coin_table.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QStringList>

namespace numora::html::test {

using numora::test::Coin;
using numora::test::ScriptedPrompt;
namespace column = numora::test::column;

// Group-by positions of the coin table: text, numeric and date fields after "NONE".
enum GroupBy : quint8 { ByNothing = 0, ByDescription = 1, ByCost = 2, ByWeight = 3, ByBought = 4 };

class HtmlSite {
public:
    HtmlSite()
    {
        numora::test::createCoinTable(data.path());
        numora::test::openTable(table, data.path());
        definition.reportFolder = QDir(output.path()).filePath(QStringLiteral("site"));
    }

    // Fields 1..6 of the coin table.
    static QStringList fieldNames()
    {
        return {QStringLiteral("Description"), QStringLiteral("Cost"), QStringLiteral("Weight"),
                QStringLiteral("Bought"), QStringLiteral("Notes"), QStringLiteral("Picture")};
    }

    // Record numbers continue from number_, so records added over several add and addPicture calls
    // are numbered 1, 2, 3 and so on, with no gaps or repeats.
    void add(const QList<Coin> &coins)
    {
        for (const Coin &coin : coins)
            numora::test::appendCoin(table, ++number_, coin);
    }

    void addPicture(const Coin &coin, const QImage &picture);

    // Clears the list first, so a second call replaces the chosen fields instead of adding to
    // them. A name the field list refuses fails the test without stopping it, and the loop goes
    // on.
    void select(const QStringList &names)
    {
        definition.fields.clear();
        for (const QString &name : names)
            EXPECT_TRUE(definition.fields.add(name));
    }

    // Each run gets a fresh NoProgress. The job reads the definition and the three public hooks at
    // the moment of the call, so changes made to them beforehand take effect.
    HtmlReportResult generate()
    {
        NoProgress progress;
        HtmlReportJob job{.definition = definition,
                          .table = table,
                          .fieldNames = fieldNames(),
                          .dateFormatOf = {},
                          .locale = QLocale::c(),
                          .palette = {},
                          .chooseMainPage = [this](const QString &folder) -> std::optional<QString> {
                              // An empty mainPage means no main page is chosen. Otherwise the name
                              // is resolved inside the folder the generator passes: folder
                              // "/x/site" gives "/x/site/index.htm".
                              if (mainPage.isEmpty())
                                  return std::nullopt;
                              return QDir(folder).filePath(mainPage);
                          },
                          .liftRange = liftRange,
                          .restoreRange = restoreRange,
                          .processEvents = processEvents};
        return generateHtmlReport(job, prompt, progress);
    }

    QString folder() const { return definition.reportFolder; }
    QString page(const QString &name = QStringLiteral("index.htm")) const
    {
        QFile file(QDir(folder()).filePath(name));
        // A page that is missing or cannot be opened reads as an empty string, so a test comparing
        // text sees it as absent instead of erroring.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Files of the report folder, sorted by name.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    numora::test::TempFolder data;
    numora::test::TempFolder output;
    store::Table table;
    HtmlReportDefinition definition;
    ScriptedPrompt prompt;
    QString mainPage = QStringLiteral("index.htm");
    std::function<void()> liftRange;
    std::function<void()> restoreRange;
    std::function<void()> processEvents;

private:
    // The last record number handed out. It starts at 0, so the first record is number 1.
    int number_ = 0;
};

// Appends the record first, then edits the table to store the picture, encoded as BMP bytes, in
// the Picture column. The buffer sits in its own scope so it is closed before the bytes are
// written.
inline void HtmlSite::addPicture(const Coin &coin, const QImage &picture)
{
    numora::test::appendCoin(table, ++number_, coin);
    table.edit();
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
    }
    table.setBytes(column::Picture, bmp);
    table.post();
}

// How often `needle` occurs in `text`.
inline int count(const QString &text, const QString &needle) { return int(text.count(needle)); }

} // namespace numora::html::test
