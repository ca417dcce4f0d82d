/*
 * Sums the row heights held by the vertical header, skipping hidden rows: rows of 30, 30 and a
 * hidden 30 under a header of 25 give 85.
 */
#include "ui/widgets/FitTableViewHeight.h"

#include <QHeaderView>
#include <QTableView>

namespace velkor::widgets {

void FitTableViewHeight(QTableView* view) {
    const QHeaderView* rows = view->verticalHeader();
    int total = 0;
    for (int i = 0; i < rows->count(); ++i) {
        if (!rows->isSectionHidden(i)) {
            total += rows->sectionSize(i);
        }
    }
    total += view->horizontalHeader()->height();
    if (total != view->minimumHeight()) {
        view->setMinimumHeight(total);
    }
}

}  // namespace velkor::widgets
