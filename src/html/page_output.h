#pragma once
// The text of one generated page on its way into its file. A page whose template could
// not be read, or a part of a page the definition leaves out, still runs through the
// writers so page names and counters stay as they would be; its text then goes nowhere.

#include "html/report_folder.h"

#include <QString>

namespace numora::html {

class PageOutput {
public:
    // Writes nowhere.
    PageOutput() = default;
    // `file` must outlive the output.
    explicit PageOutput(ReportFile *file) : file_(file) {}

    // A whole line, or text the next write continues.
    void line(const QString &text) { put(text + u'\n'); }
    void text(const QString &text) { put(text); }

private:
    void put(const QString &text)
    {
        if (file_)
            file_->writeText(text);
    }

    ReportFile *file_ = nullptr;
};

} // namespace numora::html
