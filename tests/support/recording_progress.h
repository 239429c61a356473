#pragma once
// A progress for tests: keeps the caption, the total and where the pass got to.

#include "core/progress.h"

namespace numora::test {

class RecordingProgress : public Progress {
public:
    void setCaption(const QString &text) override { caption = text; }
    void setTotal(int value) override { total = value; }
    void step() override { ++position; ++updates; }
    void setPosition(int value) override
    {
        position = value;
        ++updates;
    }

    QString caption;
    int total = -1;
    int position = -1;
    int updates = 0;
};

} // namespace numora::test
