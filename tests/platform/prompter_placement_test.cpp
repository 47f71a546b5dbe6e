// Message boxes open over the window whose action raised them and stay on the screen.
#include "platform/QtPrompter.h"
#include "support/WindowFrames.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A top-level window with one button that runs `action`.
struct ActionWindow {
    ActionWindow(const QRect& geometry, std::function<void()> action) {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton("Go");
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, std::move(action));
        window.setGeometry(geometry);
        window.show();
    }
    QWidget window;
    QPushButton* button = nullptr;
};

struct SeenBox {
    QRect geometry;
    QWidget* parent = nullptr;
    bool seen = false;
    QString shownText;
    QStringList linesPastTheLabel;
};

// Looks at the box once it has settled on the screen with its frame, then closes it; `look`
// may look at more while the box is still open.
void closeNextBox(SeenBox& seen, const std::function<void(QMessageBox&)>& look = {}) {
    QTimer::singleShot(20, [&seen, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !isFramed(*box)) {
            closeNextBox(seen, look);
            return;
        }
        if (look)
            look(*box);
        seen.geometry = frameOf(*box);
        seen.parent = box->parentWidget();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.shownText = label->text();
            const int room = label->contentsRect().width();
            for (const QString& line : label->text().split('\n'))
                if (label->fontMetrics().horizontalAdvance(line) > room)
                    seen.linesPastTheLabel << line;
        }
        seen.seen = true;
        box->done(QMessageBox::No);
    });
}

// Makes `main` the prompter's parent, clicks its button and looks at the box that raises.
bool boxOfMainWindow(QtPrompter& prompter, ActionWindow& main, SeenBox& seen,
                     const std::function<void(QMessageBox&)>& look = {}) {
    prompter.setParent(&main.window);
    if (!waitForFrame(main.window))
        return false;
    closeNextBox(seen, look);
    QTest::mouseClick(main.button, Qt::LeftButton);
    return seen.seen;
}

// The title bar of a framed window as the screen shows it.
QImage titleBarOf(const QWidget& window) {
    const QRect frame = frameOf(window);
    return window.screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), titleBarHeight(window))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The columns of `shown` that differ from `without`: the title as the window manager drew it,
// found against the same bar drawn without a title.
QImage drawnTitle(const QImage& shown, const QImage& without) {
    int first = shown.width(), last = -1;
    for (int x = 0; x < std::min(shown.width(), without.width()); ++x)
        for (int y = 0; y < shown.height(); ++y)
            if (shown.pixel(x, y) != without.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < first ? QImage() : shown.copy(first, 0, last + 1 - first, shown.height());
}

// What the window manager draws of `box`'s title: its bar with the title, then without, once
// the window manager has drawn the bar again. Both while the box is active, as the user sees it.
QImage titleAsDrawn(QMessageBox& box) {
    if (!QTest::qWaitForWindowActive(&box))
        return {};
    const QImage with = titleBarOf(box);
    const QString title = box.windowTitle();
    box.setWindowTitle(" ");
    QImage without;
    const bool redrawn = QTest::qWaitFor([&] {
        without = titleBarOf(box);
        return without != with;
    });
    box.setWindowTitle(title);
    return redrawn ? drawnTitle(with, without) : QImage();
}

} // namespace

class PrompterPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void aBoxOpensCentredOnThePanelWhoseButtonRaisedIt() {
        QtPrompter prompter;
        ActionWindow main(QRect(40, 40, 440, 480), [] {});
        prompter.setParent(&main.window);
        ActionWindow panel(QRect(700, 300, 360, 300),
                           [&] { prompter.message("Kill Timer Error", MessageIcon::Warning); });
        QVERIFY(waitForFrame(panel.window));
        SeenBox seen;
        closeNextBox(seen);
        QTest::mouseClick(panel.button, Qt::LeftButton);
        QVERIFY(seen.seen);
        QCOMPARE(seen.parent, &panel.window);
        const QPoint panelCentre = frameOf(panel.window).center();
        QVERIFY2((seen.geometry.center() - panelCentre).manhattanLength() <= 4,
                 "the box is not centred on the panel");
    }

    void aQuestionFromTheMainWindowOpensOverIt() {
        QtPrompter prompter;
        bool answer = true;
        ActionWindow main(QRect(100, 100, 440, 480), [&] {
            answer = prompter.ask("Pose seems edited. Save Pse?", MessageIcon::Warning);
        });
        ActionWindow panel(QRect(700, 300, 360, 300), [] {});
        prompter.setParent(&main.window);
        QVERIFY(waitForFrame(main.window));
        QVERIFY(waitForFrame(panel.window));
        // The panel was used last; the main window's button asks now.
        QTest::mouseClick(panel.button, Qt::LeftButton);
        SeenBox seen;
        closeNextBox(seen);
        QTest::mouseClick(main.button, Qt::LeftButton);
        QVERIFY(seen.seen);
        QVERIFY(!answer);
        QCOMPARE(seen.parent, &main.window);
    }

    void aWideBoxNearTheLeftEdgeIsKeptOnTheScreen() {
        QtPrompter prompter;
        const std::string path = "/home/user/motions/" + std::string(120, 'a') + "/walk_01.pse";
        ActionWindow main(QRect(0, 30, 200, 200), [&] {
            prompter.message("Can't find file: " + path, MessageIcon::Warning);
        });
        SeenBox seen;
        QVERIFY(boxOfMainWindow(prompter, main, seen));
        QVERIFY2(seen.geometry.width() > 200, "the text should make the box wider than the window");
        const QRect area = main.window.screen()->availableGeometry();
        QVERIFY(seen.geometry.left() >= area.left());
        QVERIFY(seen.geometry.right() <= area.right());
        QVERIFY(seen.geometry.top() >= area.top());
    }

    // The window manager draws the box's title, "Tarvik", on its title bar beside the window's
    // icon and its buttons: the box shows it as the window manager draws it on a box wide
    // enough for any title, whole and not cut short.
    void aBoxIsWideEnoughForItsTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("Check OK!") << "Check OK!" << int(MessageIcon::Information);
        QTest::newRow("no icon") << "OK" << int(MessageIcon::None);
    }
    void aBoxIsWideEnoughForItsTitle() {
        QFETCH(QString, text);
        QFETCH(int, icon);
        if (!windowManagerRuns())
            QSKIP("no window manager draws a title bar on this server");
        QtPrompter prompter;
        std::string shown;
        ActionWindow main(QRect(40, 40, 440, 480),
                          [&] { prompter.message(shown, static_cast<MessageIcon>(icon)); });
        // A box as wide as a long line makes.
        shown = std::string(60, 'W');
        SeenBox wide;
        QImage whole;
        QVERIFY(boxOfMainWindow(prompter, main, wide,
                                [&](QMessageBox& box) { whole = titleAsDrawn(box); }));
        QVERIFY2(!whole.isNull(), "no title drawn on the wide box");

        shown = text.toStdString();
        SeenBox seen;
        QImage drawn;
        QVERIFY(boxOfMainWindow(prompter, main, seen,
                                [&](QMessageBox& box) { drawn = titleAsDrawn(box); }));
        QVERIFY2(drawn == whole,
                 qPrintable(QString("the box is %1 pixels wide; its title is drawn %2 pixels "
                                    "wide, %3 on a wide box")
                                .arg(seen.geometry.width())
                                .arg(drawn.width())
                                .arg(whole.width())));
    }

    void aLongArchivePathIsWrappedToFitTheScreen_data() {
        QTest::addColumn<QString>("path");
        const QString deep = "/home/user/robot content/" + QString("motions/").repeated(20) +
                             "VELD-K/MW/DATA/P/" + QString(60, 'b') + ".vda";
        QTest::newRow("many folders") << deep;
        QTest::newRow("one long name") << "/home/user/" + QString(250, 'c') + ".vda";
        QTest::newRow("no separator") << QString(300, 'd');
    }
    void aLongArchivePathIsWrappedToFitTheScreen() {
        QFETCH(QString, path);
        QtPrompter prompter;
        const std::string text = "VDA:Can't Write " + path.toStdString();
        ActionWindow main(QRect(40, 40, 440, 480),
                          [&] { prompter.message(text, MessageIcon::Stop); });
        SeenBox seen;
        QVERIFY(boxOfMainWindow(prompter, main, seen));
        QVERIFY2(seen.linesPastTheLabel.isEmpty(), qPrintable(seen.linesPastTheLabel.join(" | ")));
        QVERIFY(seen.shownText.count('\n') >= 1);
        QCOMPARE(QString(seen.shownText).remove('\n'), QString::fromStdString(text));
        const QRect area = main.window.screen()->availableGeometry();
        QVERIFY2(area.contains(seen.geometry), "the box runs past the screen");
    }
};

QTEST_MAIN(PrompterPlacementTest)
#include "prompter_placement_test.moc"
