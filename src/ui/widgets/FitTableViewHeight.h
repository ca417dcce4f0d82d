#pragma once

class QTableView;

namespace velkor::widgets {

// Makes the view's minimum height the height of its visible rows plus its horizontal header.
void FitTableViewHeight(QTableView* view);

}  // namespace velkor::widgets
