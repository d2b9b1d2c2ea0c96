// SPDX-FileCopyrightText: 2026 The Fourmend authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QWindow;

namespace fourmend {

// Takes local files dragged onto a window and hands them on, whether the window's widget is
// enabled or not: Qt gives a disabled widget no drag events, and the window session, not the
// widget's state, decides whether a drop is taken (it is while dates are noted). It watches the
// window's drag events and lives as long as the window.
class TFileDropTarget final : public QObject {
public:
    // `takes` says whether a drop would be taken now, which the drag's cursor shows; `dropped`
    // gets the files' paths, as the platform's bytes in the order dropped, and says whether it
    // took them.
    TFileDropTarget(QWindow& window, std::function<bool()> takes,
                    std::function<bool(std::vector<std::string>)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> Takes;
    std::function<bool(std::vector<std::string>)> Dropped;
};

} // namespace fourmend
