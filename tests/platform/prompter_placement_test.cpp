// Message boxes open over the window whose action raised them and stay on the screen.
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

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

// Looks at the box once it is shown, then closes it.
void closeNextBox(SeenBox& seen) {
    QTimer::singleShot(20, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            closeNextBox(seen);
            return;
        }
        seen.geometry = box->frameGeometry();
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
bool boxOfMainWindow(QtPrompter& prompter, ActionWindow& main, SeenBox& seen) {
    prompter.setParent(&main.window);
    if (!QTest::qWaitForWindowExposed(&main.window))
        return false;
    closeNextBox(seen);
    QTest::mouseClick(main.button, Qt::LeftButton);
    return seen.seen;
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
        QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
        SeenBox seen;
        closeNextBox(seen);
        QTest::mouseClick(panel.button, Qt::LeftButton);
        QVERIFY(seen.seen);
        QCOMPARE(seen.parent, &panel.window);
        const QPoint panelCentre = panel.window.frameGeometry().center();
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
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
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

    // The window manager draws the box's title, "Tarvik", on its title bar in a bold font,
    // beside the window's icon and its minimize, maximize and close buttons, each about as
    // wide as the bar is high: the title's line and 8 pixels of padding.
    void aBoxIsWideEnoughForItsTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("Check OK!") << "Check OK!" << int(MessageIcon::Information);
        QTest::newRow("no icon") << "OK" << int(MessageIcon::None);
    }
    void aBoxIsWideEnoughForItsTitle() {
        QFETCH(QString, text);
        QFETCH(int, icon);
        QtPrompter prompter;
        ActionWindow main(QRect(40, 40, 440, 480), [&] {
            prompter.message(text.toStdString(), static_cast<MessageIcon>(icon));
        });
        SeenBox seen;
        QVERIFY(boxOfMainWindow(prompter, main, seen));
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        const int bar = title.height() + 8;
        const int needed = title.horizontalAdvance("Tarvik") + 4 * bar;
        QVERIFY2(seen.geometry.width() >= needed,
                 qPrintable(QString("the box is %1 pixels wide, its title bar needs %2")
                                .arg(seen.geometry.width())
                                .arg(needed)));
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
