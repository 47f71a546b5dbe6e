#pragma once
// What the tests of where the program's windows go share: its boxes shown as the user sees
// them, the modal windows it opens measured by their frames, what the windows hide of one
// another, and the user's ways to the menus and the keyframes.

#include "app/CMainFrame.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/QtPrompter.h"
#include "platform/WholeFileWriting.h"
#include "support/WindowFrames.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Boxes and questions as the program shows them, over the window that asked; file choices
// answered from a list, as a user would pick them.
class BoxesShownFilesPicked : public Prompter {
public:
    void message(const std::string& text, MessageIcon icon) override { boxes.message(text, icon); }
    bool ask(const std::string& text, MessageIcon icon) override { return boxes.ask(text, icon); }
    std::optional<std::string> chooseFile(const FileDialogOptions&) override {
        if (files.empty())
            return std::nullopt;
        std::string file = files.front();
        files.pop_front();
        return file;
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }

    QtPrompter boxes;
    std::deque<std::string> files;
};

// Runs `open`, which opens a modal window and waits in it; the first window that opens is
// measured once it is on the screen, and each is closed, cancelled or answered No, until
// `open` returns. An empty rectangle when no modal window came.
inline QRect frameOfModal(const std::function<void()>& open) {
    QRect frame;
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !isFramed(*modal))
            return;
        if (!seen)
            frame = frameOf(*modal);
        seen = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->done(QMessageBox::No);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    look.start(20);
    open();
    return frame;
}

// `start` moved as little as it takes for a span of `length` to lie inside [low, high].
inline int keptInside(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high + 1 - length));
}

inline bool nearlyAt(QPoint seen, QPoint wanted) {
    return std::abs(seen.x() - wanted.x()) <= 1 && std::abs(seen.y() - wanted.y()) <= 1;
}

// Where a frame of `size` centred on `over` goes, kept inside the usable area `area`.
inline QPoint centredOn(const QRect& over, QSize size, const QRect& area) {
    return {keptInside(over.x() + (over.width() - size.width()) / 2, size.width(), area.left(),
                       area.right()),
            keptInside(over.y() + (over.height() - size.height()) / 2, size.height(), area.top(),
                       area.bottom())};
}

// Chooses `item` of the main window's menu `menuName` as the user does: a click on the menu,
// then one on the item. False when either is not there.
inline bool chooseFromMenu(CMainFrame& frame, const QString& menuName, const QString& item) {
    QMenuBar* bar = frame.menuBar();
    QAction* menuAction = nullptr;
    for (QAction* each : bar->actions())
        if (each->text() == menuName)
            menuAction = each;
    if (!menuAction || !menuAction->menu())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    for (QAction* each : menu->actions())
        if (each->text() == item) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(each).center());
            return true;
        }
    return false;
}

// Gives Motion Control `count` keyframes as the user adds them with "Add   Pose": pose files of
// one joint written to `folder`, picked in the file dialog, each interval taken as offered.
inline bool addKeyframes(rkMotionDialog& motion, BoxesShownFilesPicked& prompter,
                         const QTemporaryDir& folder, int count) {
    for (int k = 0; k < count; ++k) {
        const std::string path = folder.filePath(QString("p%1.pse").arg(k)).toStdString();
        if (!writeFileWhole(path, "#VELDKPF V1.2\n0 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n" +
                                      std::to_string(10 + 20 * k) + ".000000\n"))
            return false;
        prompter.files.push_back(path);
        if (k > 0)
            QTimer::singleShot(0, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->accept();
            });
        QTest::mouseClick(motion.button("Add   Pose"), Qt::LeftButton);
    }
    return true;
}

inline QString shown(const QRect& rect) {
    return QString("(%1, %2) %3 by %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Motion Control, Pose Control and Contents Control.
inline std::vector<QWidget*> panelsOf(const CMainFrame& frame) {
    CTarvikView* view = frame.view();
    return {view->motionDialog(), view->poseDialog(),
            dynamic_cast<rkContentsDialog*>(view->contentsPanel())};
}

// How much of a title bar or of the main window's bars the windows above it may cover: none, or,
// where the screen has no room for every window to keep them clear, less than half of their
// width, so that the user can still see and grab them.
enum class Cover { None, LessThanHalf };

// What the windows shown hide of one another, stacked as the window manager reports them: each
// title bar, and the main window's menu bar and tool bar, covered by the frames above it beyond
// `allowed`; and each window of `windows` but the main window that lies outside the usable area
// `area` and not wholly on another monitor. `windows` are the main window and any others of the
// program's shown.
inline QStringList partsHiddenOnScreen(const CMainFrame& frame, std::vector<QWidget*> windows,
                                       const QRect& area, Cover allowed = Cover::None) {
    for (QWidget* panel : panelsOf(frame))
        if (panel->isVisible())
            windows.push_back(panel);
    const std::vector<QWidget*> stacked = bottomToTop(windows);
    QStringList hidden;
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        const QWidget* under = stacked[i];
        const QRect framed = frameOf(*under);
        std::vector<std::pair<QString, QRect>> parts{
            {under->windowTitle() + "'s title bar",
             QRect(framed.topLeft(), QSize(framed.width(), titleBarHeight(*under)))}};
        if (under == &frame) {
            const int clientTop = framed.top() + titleBarHeight(*under);
            const int viewTop = frame.view()->mapToGlobal(QPoint(0, 0)).y();
            parts.push_back({"the menu bar and tool bar",
                             QRect(framed.left(), clientTop, framed.width(), viewTop - clientTop)});
        }
        for (const auto& [name, part] : parts) {
            if (part.isEmpty())
                continue;
            // The columns of the part that some window above covers.
            std::vector<bool> covered(part.width(), false);
            QStringList over;
            for (std::size_t j = i + 1; j < stacked.size(); ++j) {
                const QRect both = part & frameOf(*stacked[j]);
                if (both.isEmpty())
                    continue;
                over << stacked[j]->windowTitle() + " " + shown(frameOf(*stacked[j]));
                for (int x = both.left(); x <= both.right(); ++x)
                    covered[x - part.left()] = true;
            }
            const auto columns = std::count(covered.begin(), covered.end(), true);
            if (columns > 0 && (allowed == Cover::None || 2 * columns >= part.width()))
                hidden << QString("%1 %2 under %3").arg(name, shown(part), over.join(", "));
        }
        const QList<QScreen*> screens = QGuiApplication::screens();
        const bool onAnotherMonitor =
            std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
                return !screen->geometry().intersects(area) &&
                       screen->availableGeometry().contains(framed);
            });
        if (under != &frame && !area.contains(framed) && !onAnotherMonitor)
            hidden << under->windowTitle() + " off the usable area at " + shown(framed);
    }
    return hidden;
}

// How much of each panel shown the windows above it hide, stacked as the window manager reports
// them, where that is more than `most` of its frame. `windows` are the main window and any
// others of the program's shown.
inline QStringList panelsHiddenBeyond(const CMainFrame& frame, std::vector<QWidget*> windows,
                                      double most) {
    for (QWidget* panel : panelsOf(frame))
        if (panel->isVisible())
            windows.push_back(panel);
    const std::vector<QWidget*> stacked = bottomToTop(windows);
    const std::vector<QWidget*> panels = panelsOf(frame);
    QStringList hidden;
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        if (std::find(panels.begin(), panels.end(), stacked[i]) == panels.end())
            continue;
        const QRect under = frameOf(*stacked[i]);
        QRegion covered;
        for (std::size_t j = i + 1; j < stacked.size(); ++j)
            covered += QRegion(under & frameOf(*stacked[j]));
        long long area = 0;
        for (const QRect& part : covered)
            area += static_cast<long long>(part.width()) * part.height();
        const double share = double(area) / (double(under.width()) * under.height());
        if (share > most)
            hidden << QString("%1 %2 %3 % hidden")
                          .arg(stacked[i]->windowTitle(), shown(under))
                          .arg(qRound(100 * share));
    }
    return hidden;
}

// The main window of `size` shown by `show`, once the panels shown at start have their places
// and frames; boxes open over it. Null when that does not come.
inline std::unique_ptr<CMainFrame> openFramed(SettingsStore& settings,
                                              BoxesShownFilesPicked& prompter, QSize size,
                                              const std::function<bool(CMainFrame&)>& show) {
    auto frame = std::make_unique<CMainFrame>(settings, prompter, TARVIK_DATA_DIR);
    frame->resize(size);
    prompter.boxes.setParent(frame.get());
    QSignalSpy placed(frame->view(), &CTarvikView::panelsPlaced);
    if (!show(*frame) || !(placed.wait(10000) || placed.count() > 0))
        return nullptr;
    for (QWidget* panel : panelsOf(*frame))
        if (panel->isVisible() && !waitForFrame(*panel))
            return nullptr;
    return frame;
}

// The main window of `size` inside its frame, shown with the frame's corner at `at` as a window
// manager leaves it (see `openFramed`).
inline std::unique_ptr<CMainFrame> openFramedAt(SettingsStore& settings,
                                                BoxesShownFilesPicked& prompter, QPoint at,
                                                QSize size = {440, 480}) {
    return openFramed(settings, prompter, size,
                      [at](CMainFrame& frame) { return showFramedAt(frame, at); });
}

// The main window shown as the program starts it, placed by nothing but the program and the
// window manager (see `openFramed`).
inline std::unique_ptr<CMainFrame> openAsAtStart(SettingsStore& settings,
                                                 BoxesShownFilesPicked& prompter) {
    return openFramed(settings, prompter, {440, 480}, [](CMainFrame& frame) {
        frame.showAtStart();
        return waitForFrame(frame);
    });
}
