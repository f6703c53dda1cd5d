// The thread key beside the chart, by thread number as the printed key: each thread's symbol on
// its colour, brand and number, name and stitch count. Choosing a thread highlights its
// stitches in the chart.
#pragma once

#include <QTreeWidget>

#include "model/exchange/Chart.h"

namespace bw::companion {

class ThreadKey : public QTreeWidget {
    Q_OBJECT
public:
    explicit ThreadKey(QWidget* parent = nullptr);

    void SetChart(const Chart* chart);
    // Selects the thread's row (0 clears the selection) without telling anyone.
    void ShowThread(int thread);
    int SelectedThread() const;

signals:
    // The user chose a thread (0: none).
    void ThreadChosen(int thread);
};

}  // namespace bw::companion
