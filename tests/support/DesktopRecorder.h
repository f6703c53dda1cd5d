// The desktop seam for tests: records every address the program would open in the browser and
// every installer it would start, and opens or starts nothing.
#pragma once

#include <QString>
#include <QUrl>
#include <vector>

#include "model/extras/Desktop.h"

namespace bw::test {

class RecordingDesktop : public Desktop {
public:
    std::vector<QUrl> opened;
    std::vector<QString> started;
    bool startSucceeds = true;
    bool opens = true;  // false: a desktop with no program for the address (nothing opens)
    bool OpenUrl(const QUrl& url) override {
        opened.push_back(url);
        return opens;
    }
    bool StartInstaller(const QString& path) override {
        started.push_back(path);
        return startSucceeds;
    }
};

}  // namespace bw::test
